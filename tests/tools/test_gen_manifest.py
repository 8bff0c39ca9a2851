#!/usr/bin/env python3
"""The build refuses manifest values that would not fit the installer's fixed buffers."""
import contextlib
import copy
import io
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import gen_manifest  # noqa: E402

with open(os.path.join(ROOT, "src", "manifest", "build_manifest.json"), encoding="utf-8") as f:
    BUILD_MANIFEST = json.load(f)

HAN = "\u4f1a"  # 会: two bytes in code page 936, one UTF-16 unit


def load(changes):
    """Loads the build's manifest with changes applied; returns the error text, or None."""
    m = copy.deepcopy(BUILD_MANIFEST)
    for key, value in changes.items():
        m[key] = value
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8") as f:
        json.dump(m, f, ensure_ascii=False)
    errors = io.StringIO()
    try:
        with contextlib.redirect_stderr(errors):
            gen_manifest.load(f.name)
        return None
    except SystemExit:
        return errors.getvalue()
    finally:
        os.unlink(f.name)


class LengthLimits(unittest.TestCase):
    def assertAccepted(self, changes):
        self.assertIsNone(load(changes), changes)

    def assertRefused(self, changes, words):
        error = load(changes)
        self.assertIsNotNone(error, "accepted: %r" % changes)
        self.assertIn(words, error)

    def test_the_build_manifest_is_accepted(self):
        self.assertAccepted({})

    def test_shortcut_name_at_most_59_bytes(self):
        self.assertAccepted({"shortcutName": "s" * 59})
        self.assertAccepted({"shortcutName": "s" * 57 + HAN})
        self.assertRefused({"shortcutName": "s" * 60}, "shortcutName")
        self.assertRefused({"shortcutName": "s" * 58 + HAN}, "shortcutName")  # 60 bytes, 59 characters

    def test_display_name_at_most_127_bytes_and_99_characters(self):
        self.assertAccepted({"displayName": "d" * 99})
        self.assertAccepted({"displayName": HAN * 63})  # 126 bytes, 63 characters
        self.assertRefused({"displayName": "d" * 100}, "99 UTF-16")
        self.assertRefused({"displayName": HAN * 64}, "displayName")  # 128 bytes
        self.assertRefused({"displayName": "\U0001F600" * 50}, "displayName")  # not code page 936

    def test_uninstall_command_rows_at_most_127_bytes(self):
        rows = BUILD_MANIFEST["uninstallCommands"]
        self.assertAccepted({"uninstallCommands": rows + ["u" * 127]})
        self.assertRefused({"uninstallCommands": rows + ["u" * 128]}, "uninstallCommands row 5")
        self.assertRefused({"uninstallCommands": ["u" * 126 + HAN]}, "uninstallCommands row 0")

    def test_names_that_cannot_be_file_names(self):
        for bad in ["a\\b", "a/b", "a:b", "a*b", "a?b", 'a"b', "a<b", "a>b", "a|b", "a\tb", "a.", "a ", ""]:
            with self.subTest(name=bad):
                self.assertRefused({"displayName": bad}, "cannot be a file name")
                self.assertRefused({"shortcutName": bad}, "cannot be a file name")

    def test_composed_paths_at_most_259(self):
        # "C:\Program Files (x86)\" is 23 bytes; the directory itself may be long, as long as
        # every path made from it fits.
        rows = BUILD_MANIFEST["PayloadTable"]
        longest = max(len(r["path"]) for r in rows)
        room = 259 - 23 - 1 - longest
        self.assertAccepted({"InstallDir": "{PROGRAMFILES}/" + "k" * room})
        self.assertRefused({"InstallDir": "{PROGRAMFILES}/" + "k" * (room + 1)}, "PayloadTable row")
        self.assertRefused({"InstallDir": "D:/" + "k" * 250}, "259")
        self.assertRefused({"PayloadTable": rows + [{"path": "p/" + "x" * 240, "size": 1, "seed": 1}]},
                           "PayloadTable row")
        self.assertRefused({"DeleteList": ["/" + "x" * 240]}, "DeleteList row")
        self.assertRefused({"quietUninstallerCommand": "Uninstall.exe " + "-" * 230}, "quietUninstallerCommand")
        self.assertRefused({"InstallDir": "{SOMEWHERE}/kestro"}, "no standard expansion")

    def test_shortcut_paths_in_the_shell_folders(self):
        # With 99 characters the start-menu uninstall shortcut is exactly 259 characters long.
        self.assertAccepted({"displayName": "d" * 99})
        start_menu = len("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\")
        uninstall_link = start_menu + 99 + len("\\\u5378\u8f7d ") + 99 + len(".lnk")
        self.assertEqual(259, uninstall_link)


if __name__ == "__main__":
    unittest.main()
