// duroz-pack: writes a resource package from files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "services/PackageFormat.h"
#include "tools/packwriter/PackageWriter.h"

namespace fs = std::filesystem;
using duroz2d::brinmar::PackageWriter;
using duroz2d::brinmar::PackageWriterOptions;

namespace {

const char kUsage[] =
    "Usage: duroz-pack [OPTION]... OUT.pkg FILE...\n"
    "Writes a resource package holding each FILE as an entry named by its path\n"
    "as given (relative to -C DIR when given). A FILE that is a folder adds every\n"
    "regular file below it, in name order.\n"
    "\n"
    "  --separate     keep each entry in an entry file of its own,\n"
    "                 ROOT/assets/res/f_BASE/N.pf (N counts the entries from 0),\n"
    "                 and only the index in OUT.pkg\n"
    "  --root DIR     ROOT of --separate (default: the folder of OUT.pkg)\n"
    "  --name NAME    the name the game loads the package by (default: the file\n"
    "                 name of OUT.pkg); BASE is NAME up to its last '.'\n"
    "  --lzma         compress entries as raw LZMA1 (lc 3, lp 0, pb 2, 8 MiB\n"
    "                 dictionary) wherever that makes them smaller\n"
    "  --substitute   store contents through the substitution table (type 1)\n"
    "  --store        store contents exactly as they are (type 3; never compressed)\n"
    "  -C DIR         read each FILE relative to DIR\n"
    "  -h, --help     show this text\n"
    "\n"
    "Exits 0 when the package was written, 1 on a bad file or option.\n";

struct Arguments {
    PackageWriterOptions options;
    uint8_t type = 0;
    std::string out;
    std::string root;
    bool rootGiven = false;
    std::string name;
    std::string directory = ".";
    std::vector<std::string> files;
};

int usageError(const char* text) {
    std::fprintf(stderr, "duroz-pack: %s\n\n%s", text, kUsage);
    return 1;
}

// Nothing when the arguments ask for a package, otherwise the exit code.
std::optional<int> parse(int argc, char** argv, Arguments* args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "--root" || arg == "--name" || arg == "-C";
        if (takesValue && i + 1 == argc) {
            return usageError(("missing value of " + arg).c_str());
        }
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--separate") {
            args->options.separate = true;
        } else if (arg == "--lzma") {
            args->options.lzma = true;
        } else if (arg == "--substitute") {
            args->type = duroz2d::brinmar::kEntryTypeSubstituted;
        } else if (arg == "--store") {
            args->type = duroz2d::brinmar::kEntryTypeStored;
        } else if (arg == "--root") {
            args->root = argv[++i];
            args->rootGiven = true;
        } else if (arg == "--name") {
            args->name = argv[++i];
        } else if (arg == "-C") {
            args->directory = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(("unknown option " + arg).c_str());
        } else if (args->out.empty()) {
            args->out = arg;
        } else {
            args->files.push_back(arg);
        }
    }
    if (args->out.empty() || args->files.empty()) {
        return usageError("an output package and at least one file are needed");
    }
    if (args->name.empty()) {
        args->name = fs::path(args->out).filename().string();
    }
    if (!args->rootGiven) {
        args->root = fs::path(args->out).parent_path().string();
    }
    return std::nullopt;
}

bool readFile(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Entry names for FILE: itself, or every regular file below a folder.
std::vector<std::string> expand(const fs::path& directory, const std::string& file) {
    std::vector<std::string> names;
    std::error_code ignored;
    if (!fs::is_directory(directory / file, ignored)) {
        names.push_back(file);
        return names;
    }
    for (const auto& item : fs::recursive_directory_iterator(directory / file, ignored)) {
        if (item.is_regular_file()) {
            names.push_back(fs::relative(item.path(), directory).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (std::optional<int> code = parse(argc, argv, &args)) {
        return *code;
    }
    PackageWriter writer(args.options);
    std::string error;
    for (const std::string& file : args.files) {
        for (const std::string& name : expand(args.directory, file)) {
            std::string content;
            if (!readFile(fs::path(args.directory) / name, &content)) {
                std::fprintf(stderr, "duroz-pack: cannot read %s\n", name.c_str());
                return 1;
            }
            if (!writer.add(name, std::move(content), args.type, &error)) {
                std::fprintf(stderr, "duroz-pack: %s\n", error.c_str());
                return 1;
            }
        }
    }
    if (!PackageWriter::write(writer.build(args.name), args.out, args.root, &error)) {
        std::fprintf(stderr, "duroz-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
