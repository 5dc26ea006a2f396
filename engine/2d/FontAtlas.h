#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class FontFreeType;
class Texture2D;
enum class GlyphPart;
struct _ttfConfig;

// Where a character's glyph lies in the atlas and how it sits on a line.
// Page coordinates are pixels from the page's top-left corner.
struct FontLetterDefinition {
    float U = 0.0f;
    float V = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // From the pen to the bitmap's left edge, and from the line's top down
    // to the bitmap's top edge.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int textureID = 0;
    float xAdvance = 0.0f;
    bool validDefinition = false;
};

// The letters of one font and the pages they are drawn from.
//
// An atlas of a TrueType face packs its glyphs row by row into pages of
// 8-bit coverage. The coverage stays in memory: it is what a renderer
// uploads into the page's texture, again whenever the page's revision moves
// on. Glyphs are added as texts need them (and the font's glyph collection
// up front); a page that is full opens the next, up to kMaxPages.
//
// An atlas may hold another coverage of a face's glyphs than the glyphs
// themselves: the fill alone of outlined glyphs, or the glyphs blurred. Its
// letters keep the face's advances and line, and where their bitmaps lie
// against the pen says where that coverage lies against the glyph's.
//
// An atlas of fixed letters (a bitmap font, a character map) is given its
// page textures, whose images already hold the letters, and every letter
// definition up front; its pages have no coverage of their own.
class FontAtlas : public Ref {
public:
    static constexpr int kMaxPages = 8;
    static constexpr int kPadding = 2;

    // Null (logged) for a null font or a first page that cannot be made.
    static FontAtlas* create(FontFreeType* font);
    ~FontAtlas() override;

    // ---- Fixed letters ----
    // False when the atlas has its FreeType face or kMaxPages pages.
    bool addFixedPage(Texture2D* texture);
    void addLetterDefinition(char32_t code, const FontLetterDefinition& letter);
    void setKerning(char32_t first, char32_t second, int amount);

    // A page texture of an image file, with its one reference for the
    // caller; null, with a logged line, when the image cannot be decoded.
    static Texture2D* newTextureFromFile(const std::string& path);

    // For each character, the kerning in pixels between it and the one before.
    std::vector<int> getKerningForText(const std::u32string& text) const;
    // The size the letters were drawn at.
    float getFontSize() const { return _fontSize; }

    // Adds the glyphs of the text's characters that are not in the atlas
    // yet. False when some character could not be added: the face has no
    // glyph for it (logged once per character) or the pages are full.
    bool prepareLetterDefinitions(const std::u32string& text);
    bool getLetterDefinitionForChar(char32_t code, FontLetterDefinition& out) const;
    size_t getLetterCount() const { return _letters.size(); }

    // Unique to this atlas for the life of the program, unlike its address,
    // which a later atlas may take over: what a renderer knows the pages it
    // uploaded by.
    uint64_t getSerial() const { return _serial; }

    FontFreeType* getFont() const { return _font; }
    // Which coverage of its face's glyphs the atlas holds, and blurred by
    // how many pixels.
    GlyphPart getGlyphPart() const { return _part; }
    int getBlurRadius() const { return _blurRadius; }
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }

    int getPageCount() const { return static_cast<int>(_pages.size()); }
    int getPageWidth() const { return _pageSide; }
    int getPageHeight() const { return _pageSide; }
    // Empty for a page that does not exist.
    const std::vector<unsigned char>& getPageBitmap(int page) const;
    unsigned int getPageRevision(int page) const;
    // Null for a page that does not exist.
    Texture2D* getTexture(int page) const;
    const Vector<Texture2D*>& getTextures() const { return _textures; }

protected:
    // An atlas of its own kind on a face: construct, then init.
    FontAtlas() = default;
    bool init(FontFreeType* font);
    // The glyph of one character into the pages: the atlas's own face.
    virtual bool addLetter(char32_t code);
    // The glyph of the character as another face draws it, its offsets
    // (pixels) added to the letter's; the line metrics stay the atlas's.
    bool addLetterFrom(char32_t code, const FontFreeType* face, float offsetX, float offsetY);

private:
    friend class FontAtlasCache;
    friend class FontFNT;
    friend class FontCharMap;
    // An atlas of another coverage of the face's glyphs, which prepares no
    // collection up front: only the glyphs texts ask for.
    bool initGlyphCoverage(FontFreeType* font, GlyphPart part, int blurRadius);
    bool initPages(FontFreeType* font);
    bool addPage();
    // Finds room for a width x height box; false when even a new page cannot hold it.
    bool place(int width, int height, int& x, int& y);

    struct Page {
        std::vector<unsigned char> bitmap;
        unsigned int revision = 0;
    };
    static uint64_t newSerial();

    const uint64_t _serial = newSerial();

    FontFreeType* _font = nullptr;
    GlyphPart _part{};
    int _blurRadius = 0;
    float _lineHeight = 0.0f;
    float _ascender = 0.0f;
    float _fontSize = 0.0f;
    std::map<std::pair<char32_t, char32_t>, int> _kerning;
    int _pageSide = 0;
    std::vector<Page> _pages;
    Vector<Texture2D*> _textures;
    std::unordered_map<char32_t, FontLetterDefinition> _letters;
    std::unordered_set<char32_t> _missing;
    int _penX = 0;
    int _penY = 0;
    int _rowHeight = 0;
};

// The atlases by TTF configuration, so labels with the same font, size,
// glyphs and outline share their glyph pages. The cache holds one
// reference to each atlas it made.
class FontAtlasCache {
public:
    // The atlas of the configuration, made on first request; null (logged)
    // when the font cannot be read. The caller receives the atlas retained
    // and hands it back with releaseFontAtlas.
    static FontAtlas* getFontAtlasTTF(const _ttfConfig* config);
    // The atlas of a bitmap font file (text .fnt) whose letters lie offset
    // by imageOffset in their pages; the same contract.
    static FontAtlas* getFontAtlasFNT(const std::string& fntFilePath, const Vec2& imageOffset);
    // The atlas of the same face and size as a font atlas that holds
    // another coverage of its glyphs: a part of them, blurred by a radius
    // (bounded to 0 to kMaxGlyphBlurRadius pixels); the same contract. Null
    // for an atlas of fixed letters.
    static FontAtlas* getGlyphCoverageAtlas(FontAtlas* fontAtlas, GlyphPart part, int blurRadius);
    // Gives up a caller's reference; once only the cache's own remains the
    // atlas is dropped. True when it was dropped.
    static bool releaseFontAtlas(FontAtlas* atlas);
    static void purgeCachedData();
    static size_t getCachedAtlasCount();
    // The key an atlas of the configuration is cached under.
    static std::string keyForTTFConfig(const _ttfConfig& config);

private:
    // The cached atlas under the key, else the one `make` returns (not
    // autoreleased, null on failure), cached; retained for the caller.
    template <class Make>
    static FontAtlas* cached(const std::string& key, Make make);
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::FontAtlas);
