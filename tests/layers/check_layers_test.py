"""The layer check on small trees written for each case."""

import os
import tempfile
import unittest

import check_layers


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def faults(self):
        return check_layers.include_faults(self.root) + check_layers.link_faults(self.root)

    def test_includes_from_below_and_third_party_pass(self):
        self.write("engine/base/Ref.h", '#include <vector>\n#include "engine/math/Vec2.h"\n')
        self.write("engine/host/GLViewImpl.cpp", '#include "desktop/Window.h"\n#include "engine/2d/Director.h"\n')
        self.write("script/LuaStack.cpp", '#include <lua.hpp>\n#include "engine/base/Ref.h"\n')
        self.write("bindings/cc/Node.bind", "include   services/GameEngine.h\n")
        self.write("simulator/main.cpp", '#include "bindings/ModuleRegistrars.h"\n#include "desktop/qt/QtWindow.h"\n')
        self.assertEqual(self.faults(), [])

    def test_an_include_from_above_names_its_file_and_line(self):
        self.write("script/LuaStack.cpp", '#include "engine/base/Ref.h"\n\n  #  include <bindings/ModuleRegistrars.h>\n')
        self.write("bindings/cc/Node.bind", "module cc\n    include   simulator/SimulatorWin.h\n")
        self.assertEqual(self.faults(), [
            "bindings/cc/Node.bind:2: bindings includes simulator/SimulatorWin.h"
            " (bindings may not include simulator)",
            "script/LuaStack.cpp:3: script includes bindings/ModuleRegistrars.h (script may not include bindings)",
        ])

    def test_only_the_desktop_interfaces_are_below_the_engine(self):
        self.write("engine/host/GLViewImpl.cpp", '#include "desktop/Window.h"\n#include "desktop/qt/QtWindow.h"\n'
                   '#include "desktop/fake/FakeWindow.h"\n')
        self.assertEqual([fault.split(" (")[0] for fault in self.faults()], [
            "engine/host/GLViewImpl.cpp:2: engine includes desktop/qt/QtWindow.h",
            "engine/host/GLViewImpl.cpp:3: engine includes desktop/fake/FakeWindow.h",
        ])

    def test_a_quoted_include_beside_the_file_is_of_its_folder(self):
        self.write("services/Local.h", "\n")
        self.write("engine/base/Near.h", '#include "../../services/Local.h"\n')
        self.assertEqual([fault.split(" (")[0] for fault in self.faults()],
                         ["engine/base/Near.h:1: engine includes services/Local.h"])

    def test_an_engine_floor_includes_only_the_floors_below_it(self):
        self.write("engine/2d/Director.h", "\n")
        self.write("engine/2d/Node.cpp", '#include "engine/network/HttpClient.h"\n#include "engine/math/Vec2.h"\n')
        self.write("engine/studio/Armature.cpp", '#include "engine/ui/Widget.h"\n#include "engine/3d/Mesh.h"\n'
                   '#include "engine/base/Ref.h"\n')
        self.write("engine/base/Touch.cpp", '#include "engine/base/Touch.h"\n#include "../2d/Director.h"\n')
        self.write("engine/renderer/Texture2D.cpp", '#include "engine/audio/AudioEngine.h"\n')
        self.write("engine/ui/Widget.cpp", '#include "engine/3d/Sprite3D.h"\n')
        self.write("engine/platform/GLView.cpp", '#include "desktop/Window.h"\n')
        self.write("engine/gfx/Shader.cpp", '#include "engine/base/Ref.h"\n')
        self.assertEqual(self.faults(), [
            "engine/base/Touch.cpp:2: engine/base includes engine/2d/Director.h"
            " (engine/base may not include engine/2d)",
            "engine/gfx/Shader.cpp:1: engine/gfx includes engine/base/Ref.h (engine/gfx is no floor of the engine)",
            "engine/platform/GLView.cpp:1: engine/platform includes desktop/Window.h"
            " (engine/platform may not include desktop)",
            "engine/renderer/Texture2D.cpp:1: engine/renderer includes engine/audio/AudioEngine.h"
            " (engine/renderer may not include engine/audio)",
            "engine/ui/Widget.cpp:1: engine/ui includes engine/3d/Sprite3D.h (engine/ui may not include engine/3d)",
        ])

    def test_a_library_that_links_upward_or_in_a_cycle_fails(self):
        self.write("script/CMakeLists.txt", "duroz_layer_library(duroz_script ${CMAKE_CURRENT_SOURCE_DIR}\n"
                   "  duroz_engine PkgConfig::LUA)\n")
        self.write("engine/CMakeLists.txt", "duroz_layer_library(duroz_engine ${CMAKE_CURRENT_SOURCE_DIR})\n")
        self.write("bindings/CMakeLists.txt", "duroz_layer_library(duroz_bindings ${CMAKE_CURRENT_SOURCE_DIR}\n"
                   "  duroz_script)\n# target_link_libraries(duroz_engine PUBLIC duroz_bindings)\n"
                   "target_link_libraries(duroz_script INTERFACE duroz_bindings)\n")
        self.assertEqual(self.faults(), [
            "bindings/CMakeLists.txt:4: duroz_script links duroz_bindings (script may not link bindings)",
            "bindings/CMakeLists.txt:4: link cycle duroz_bindings -> duroz_script -> duroz_bindings",
        ])

    def test_tools_and_tests_link_anything_but_not_in_a_cycle(self):
        self.write("engine/CMakeLists.txt", "duroz_layer_library(duroz_engine ${CMAKE_CURRENT_SOURCE_DIR})\n")
        self.write("tools/CMakeLists.txt", "add_library(duroz_tool STATIC a.cpp)\n"
                   "target_link_libraries(duroz_tool PUBLIC duroz_engine)\n")
        self.assertEqual(self.faults(), [])
        self.write("tests/CMakeLists.txt", "target_link_libraries(duroz_engine PUBLIC duroz_tool)\n")
        self.assertEqual(self.faults(), [
            "tools/CMakeLists.txt:2: link cycle duroz_engine -> duroz_tool -> duroz_engine",
        ])


if __name__ == "__main__":
    unittest.main()
