#!/usr/bin/env python3
"""Tests of scripts/check-layers on small temporary trees: each case plants one include."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# (file, include line, the checker accepts it)
CASES = [
    # engine knows nothing above it
    ("engine/core/A.cpp", '#include "game/battle/HeroInfo.h"', False),
    ("engine/core/A.cpp", '#include "content/scenes/Scenes.h"', False),
    ("engine/core/A.cpp", '#include "render/Frontend.h"', False),
    ("engine/core/A.cpp", '#include "app/Options.h"', False),
    ("engine/core/A.cpp", '#include "../../game/battle/HeroInfo.h"', False),
    ("engine/core/A.cpp", "#include <game/battle/HeroInfo.h>", False),
    ("engine/core/A.cpp", "#include <SDL2/SDL.h>", False),
    ("engine/core/A.cpp", '#include "engine/core/Ref.h"', True),
    ("engine/core/A.cpp", '#include "Near.h"', True),
    ("engine/store/A.cpp", "#include <sqlite3.h>", True),
    ("engine/json/A.cpp", "#include <nlohmann/json.hpp>", True),
    # game sees the engine only
    ("game/battle/A.cpp", '#include "content/battle/UnitTable.h"', False),
    ("game/battle/A.cpp", '#include "render/Frontend.h"', False),
    ("game/battle/A.cpp", "#include <SDL.h>", False),
    ("game/data/A.cpp", "#include <sqlite3.h>", False),
    ("game/data/A.cpp", "#include <nlohmann/json.hpp>", False),
    ("game/battle/A.cpp", '#include "engine/core/Ref.h"', True),
    ("game/battle/A.cpp", '#include "game/data/Sheets.h"', True),
    # content wires game and engine, not the front end
    ("content/scenes/A.cpp", '#include "render/Frontend.h"', False),
    ("content/scenes/A.cpp", "#include <SDL_ttf.h>", False),
    ("content/scenes/A.cpp", '#include "game/flow/ZRGameManager.h"', True),
    # SDL lives in render
    ("render/A.cpp", "#include <SDL.h>", True),
    ("render/A.cpp", '#include "game/battle/HeroInfo.h"', False),
    ("app/main.cpp", "#include <SDL2/SDL.h>", False),
    ("app/main.cpp", '#include "render/Frontend.h"', True),
    ("app/main.cpp", '#include "server/core/Service.h"', True),
    # the server stands alone; its wire types are shared with engine/services only
    ("server/core/A.cpp", '#include "engine/core/Ref.h"', False),
    ("server/core/A.cpp", '#include "game/data/SaveManager.h"', False),
    ("server/core/A.cpp", "#include <sqlite3.h>", True),
    ("server/api/Wire.h", '#include "server/core/Service.h"', False),
    ("server/api/Wire.h", '#include "engine/core/Ref.h"', False),
    ("engine/services/Backend.h", '#include "server/api/Wire.h"', True),
    ("engine/services/Backend.h", '#include "server/core/Service.h"', False),
    ("engine/core/A.cpp", '#include "server/api/Wire.h"', False),
    ("game/online/A.cpp", '#include "server/api/Wire.h"', False),
    # tests use what their layer uses
    ("tests/game/battle/ATest.cpp", '#include "content/battle/UnitTable.h"', False),
    ("tests/game/battle/ATest.cpp", '#include "tests/engine/TempDirTest.h"', True),
    ("tests/engine/core/ATest.cpp", '#include "tests/game/ui/LobbyFixture.h"', False),
    ("tests/engine/core/ATest.cpp", '#include "fixtures/EngineFixture.h"', True),
    ("tests/scenario/content/ATest.cpp", '#include "render/Frontend.h"', True),
    ("tests/scenario/online/ATest.cpp", '#include "server/http/HttpServer.h"', True),
    ("tests/server/ATest.cpp", '#include "fixtures/EngineFixture.h"', False),
    ("tests/render/ATest.cpp", "#include <SDL.h>", True),
]


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_each_planted_include(self):
        for path, line, accepted in CASES:
            with self.subTest(path=path, include=line), tempfile.TemporaryDirectory() as root:
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full))
                with open(full, "w") as f:
                    f.write("// planted\n#pragma once\n" + line + "\n")
                with open(os.path.join(os.path.dirname(full), "Near.h"), "w") as f:
                    f.write("#pragma once\n")
                result = run_checker(root)
                self.assertEqual(result.returncode == 0, accepted, result.stdout)
                if not accepted:
                    self.assertIn(path + ":3:", result.stdout)

    def test_folders_that_do_not_exist_yet_are_fine(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine", "core"))
            with open(os.path.join(root, "engine", "core", "A.h"), "w") as f:
                f.write("#include <vector>\n")
            self.assertEqual(run_checker(root).returncode, 0)

    def test_every_wrong_include_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine", "core"))
            with open(os.path.join(root, "engine", "core", "A.cpp"), "w") as f:
                f.write('#include "game/a/B.h"\n#include <vector>\n#include "render/C.h"\n')
            result = run_checker(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("engine/core/A.cpp:1:", result.stdout)
            self.assertIn("engine/core/A.cpp:3:", result.stdout)
            self.assertIn("2 include(s) point the wrong way", result.stdout)


if __name__ == "__main__":
    unittest.main()
