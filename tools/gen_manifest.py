#!/usr/bin/env python3
"""Turns the build's manifest (src/manifest/build_manifest.json) into what the installer is made of.

  gen_manifest.py source  MANIFEST OUT_CPP OUT_RC STAGE_DIR BINARY_DIR
      the C++ manifest values and the payload resource script (ids 5000 + row, StatsTool 3001)
  gen_manifest.py payload MANIFEST BINARY_DIR PAYLOAD_DIR STAGE_DIR STAMP
      the payload tree as it should be installed, and one file per resource id for the script

Both read the same rows, so rows and resource ids cannot drift apart. Every length limit of
the program's fixed buffers is checked here: a text that would not fit fails the build.
"""
import json
import os
import random
import shutil
import sys

PATH_CAPACITY = 260          # bytes, terminating zero included
PAYLOAD_FIRST_ID = 5000
STATSTOOL_ID = 3001


def fail(message):
    sys.stderr.write("gen_manifest: error: %s\n" % message)
    sys.exit(1)


def cp936(text, what, limit=PATH_CAPACITY - 1):
    try:
        data = text.encode("cp936")
    except UnicodeEncodeError:
        fail("%s %r has characters code page 936 cannot hold" % (what, text))
    if len(data) > limit:
        fail("%s %r is %d bytes in code page 936; at most %d fit" % (what, text, len(data), limit))
    return data


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def check_file_name(text, what):
    bad = [c for c in text if c in '\\/:*?"<>|' or ord(c) < 0x20]
    if not text or bad or text[-1] in ". ":
        fail("%s %r cannot be a file name: no \\ / : * ? \" < > |, control characters or a trailing "
             "dot or blank" % (what, text))


# What the directory placeholders expand to on a standard system, the longest form each
# takes: the shipped installer is a 32-bit program, so on 64-bit Windows PROGRAMFILES names
# the "(x86)" folder.
STANDARD_EXPANSIONS = {
    "PROGRAMFILES": "C:\\Program Files (x86)",
    "PROGRAMFILES(X86)": "C:\\Program Files (x86)",
    "PROGRAMW6432": "C:\\Program Files",
}
# Shell folders of a standard system, in their longest usual form (user names have at most
# 20 characters).
COMMON_PROGRAMS = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"
COMMON_DESKTOP = "C:\\Users\\Public\\Desktop"
APPDATA = "C:\\Users\\" + "u" * 20 + "\\AppData\\Roaming"
QUICK_LAUNCH = APPDATA + "\\Microsoft\\Internet Explorer\\Quick Launch"


def default_install_dir(m):
    """The manifest's directory as it expands on a standard system, with "\\" separators."""
    text = m["InstallDir"].replace("/", "\\")
    if text.startswith("{"):
        name, _, rest = text[1:].partition("}")
        if name.upper() not in STANDARD_EXPANSIONS:
            fail("InstallDir placeholder {%s} has no standard expansion to check lengths against; "
                 "add it to STANDARD_EXPANSIONS" % name)
        return STANDARD_EXPANSIONS[name.upper()] + "\\" + rest[1:]
    return text


def composed_paths(m):
    """Every path and text the installer composes from manifest values, with the default
    directory and the standard shell folders: (what, text, narrow). Narrow texts must fit
    259 bytes of code page 936, the others 259 UTF-16 characters."""
    d = default_install_dir(m)
    out = [("InstallDir expanded with its separator", d + "\\")]
    for row in m["DeleteList"]:
        out.append(("DeleteList row %r" % row, d + "\\" + row.lstrip("/")))
    for row in m["PayloadTable"]:
        out.append(("PayloadTable row %r" % row["path"], d + "\\" + row["path"]))
    for suffix in ["uninstall.dat", "unins000.dat", "kestro.exe", "NetStackFix.exe"]:
        out.append(("the directory and %r" % suffix, d + "\\" + suffix))
    for name in ["uninstallerCommand", "quietUninstallerCommand"]:
        out.append(("the directory and %s" % name, d + "\\" + m[name]))
    out.append(("the quoted autostart command", '"' + d + '\\kestro.exe"'))
    out = [(what, text, True) for what, text in out]
    group = COMMON_PROGRAMS + "\\" + m["displayName"]
    shell = [("the start-menu program shortcut", group + "\\" + m["shortcutName"] + ".lnk"),
             ("the start-menu repair shortcut", group + "\\\u4fee\u590dLSP.lnk"),
             ("the start-menu uninstall shortcut", group + "\\\u5378\u8f7d " + m["displayName"] + ".lnk"),
             ("the desktop shortcut", COMMON_DESKTOP + "\\" + m["shortcutName"] + ".lnk"),
             ("the pinned taskbar shortcut",
              QUICK_LAUNCH + "\\User Pinned\\TaskBar\\" + m["shortcutName"] + ".lnk")]
    return out + [(what, text, False) for what, text in shell]


def check_composed_paths(m):
    for what, text, narrow in composed_paths(m):
        if narrow:
            cp936(text, what)
        elif utf16_units(text) > PATH_CAPACITY - 1:
            fail("%s %r is %d UTF-16 characters; at most %d fit" % (what, text, utf16_units(text),
                                                                      PATH_CAPACITY - 1))


def load(path):
    with open(path, encoding="utf-8") as f:
        m = json.load(f)
    texts = ["InstallDir", "folderName", "windowTitle", "agreementAddress", "homePageAddress",
             "displayName", "shortcutName", "startReportArgs", "cancelReportArgs",
             "quickReportArgs", "uninstallerCommand", "quietUninstallerCommand"]
    for name in texts:
        cp936(m[name], name)
    # The shortcut name and ".lnk" fill a 64-byte field of the uninstall data, zero included,
    # and a 100-unit wide buffer.
    cp936(m["shortcutName"], "shortcutName", 59)
    # The display name fills a 100-unit wide buffer and a 128-byte field of the uninstall data.
    cp936(m["displayName"], "displayName", 127)
    for name in ["shortcutName", "displayName"]:
        if utf16_units(m[name]) > 99:
            fail("%s is longer than 99 UTF-16 characters" % name)
        # Both become file and folder names, and the display name an Uninstall key name.
        check_file_name(m[name], name)
    for name in ["DeleteList", "uninstallCommands", "firstInstallReports", "reinstallReports"]:
        for i, row in enumerate(m[name]):
            cp936(row, "%s row %d" % (name, i))
    for i, row in enumerate(m["uninstallCommands"]):
        cp936(row, "uninstallCommands row %d" % i, 127)
    if not m["InstallDir"].startswith("{") and len(m["InstallDir"]) < 2:
        fail("InstallDir must be a placeholder form or an absolute path")
    if m["InstallDir"].startswith("{") and "}" not in m["InstallDir"]:
        fail("InstallDir placeholder has no closing brace")
    rows = m["PayloadTable"]
    if not rows:
        fail("PayloadTable is empty")
    for i, row in enumerate(rows):
        p = row["path"]
        cp936(p, "PayloadTable row %d" % i)
        if p.startswith("/") or "\\" in p or p.endswith("/") or ".." in p.split("/"):
            fail("PayloadTable row %d %r must be a relative file path with '/' separators" % (i, p))
    check_composed_paths(m)
    offers = m.get("offers", [])
    if len(offers) > 5:
        fail("at most 5 offers")
    for i, o in enumerate(offers):
        cp936(o["label"], "offer %d label" % i, 19)
        cp936(o["command"], "offer %d command" % i, 999)
        cp936(o["declineArgs"], "offer %d declineArgs" % i, 999)
    return m


def c_string(text):
    out = []
    for b in text.encode("cp936"):
        c = chr(b)
        if b < 0x20 or b >= 0x7F or c in '"\\?':
            out.append("\\%03o" % b)
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def c_list(name, rows):
    lines = ["const char* const k%s[] = {" % name]
    lines += ["    %s," % c_string(r) for r in rows] or ["    nullptr,"]
    lines.append("};")
    return "\n".join(lines)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def rc_path(path):
    return path.replace("\\", "/").replace('"', '""')


def source(manifest, out_cpp, out_rc, stage_dir, binary_dir):
    m = load(manifest)
    lists = {
        "DeleteList": m["DeleteList"],
        "uninstallCommands": m["uninstallCommands"],
        "firstInstallReports": m["firstInstallReports"],
        "reinstallReports": m["reinstallReports"],
        "PayloadTable": [r["path"] for r in m["PayloadTable"]],
    }
    offers = m.get("offers", [])

    def offer_field(key):
        values = [c_string(o[key]) for o in offers] + ['""'] * (5 - len(offers))
        return "{" + ", ".join(values) + "}"

    selected = ", ".join(str(int(o.get("selected", 1))) for o in offers) if offers else ""
    parts = ["// Generated by tools/gen_manifest.py from build_manifest.json. Do not edit.",
             '#include "manifest/InstallManifest.h"', "", "namespace kestro {", "namespace {"]
    parts += [c_list(name, rows) for name, rows in lists.items()]
    parts += ["}  // namespace", "",
              "InstallManifest BuildManifestValues() {",
              "    InstallManifest m = {};",
              "    m.createShortcuts = %d;" % int(bool(m["createShortcuts"])),
              "    static_assert(sizeof(%s) <= sizeof(m.InstallDir), \"InstallDir\");" % c_string(m["InstallDir"]),
              "    const char dir[] = %s;" % c_string(m["InstallDir"]),
              "    for (unsigned i = 0; i < sizeof(dir); ++i) m.InstallDir[i] = dir[i];"]
    for name in ["folderName", "windowTitle", "agreementAddress", "displayName", "shortcutName",
                 "startReportArgs", "cancelReportArgs", "quickReportArgs"]:
        parts.append("    m.%s = %s;" % (name, c_string(m[name])))
    parts += ["    m.autorun = %d;" % int(bool(m["autorun"])),
              "    m.launchAfterInstall = %d;" % int(bool(m["launchAfterInstall"])),
              "    m.uninstallerCommand = %s;" % c_string(m["uninstallerCommand"]),
              "    m.quietUninstallerCommand = %s;" % c_string(m["quietUninstallerCommand"])]
    for name, rows in lists.items():
        parts.append("    m.%s = {%d, k%s};" % (name, len(rows), name))
    parts += ["    m.homePageAddress = %s;" % c_string(m["homePageAddress"])]
    for name in ["hideShortcutOption", "hideAutorunOption", "silentByDefault", "promptAfterSilentInstall"]:
        parts.append("    m.%s = KESTRO_OPTION_%s(%d);" % (name, name, int(bool(m[name]))))
    parts += ["    m.offers = {0, {%s}, %s, %s, %s};" % (selected, offer_field("label"),
                                                       offer_field("command"), offer_field("declineArgs")),
              "    return m;", "}", "", "InstallManifest gManifest = BuildManifestValues();", "",
              "}  // namespace kestro", ""]
    # Build variants may turn an option on without a second manifest.
    prelude = []
    for name in ["hideShortcutOption", "hideAutorunOption", "silentByDefault", "promptAfterSilentInstall"]:
        prelude += ["#ifdef KESTRO_FORCE_%s" % name.upper(),
                    "#define KESTRO_OPTION_%s(v) 1" % name, "#else",
                    "#define KESTRO_OPTION_%s(v) v" % name, "#endif"]
    parts[2:2] = prelude
    write_if_changed(out_cpp, "\n".join(parts))

    rc = ["// Generated by tools/gen_manifest.py from build_manifest.json. Do not edit.",
          "LANGUAGE 4, 2  // Chinese (PRC), as every resource of the installer", ""]
    for i, row in enumerate(m["PayloadTable"]):
        if row.get("resource", True):
            rc.append('%d IKQ "%s"' % (PAYLOAD_FIRST_ID + i, rc_path(os.path.join(stage_dir, str(PAYLOAD_FIRST_ID + i)))))
    rc.append('%d EXE "%s"' % (STATSTOOL_ID, rc_path(os.path.join(binary_dir, m["statsTool"]))))
    write_if_changed(out_rc, "\n".join(rc) + "\n")


def payload(manifest, binary_dir, payload_dir, stage_dir, stamp):
    m = load(manifest)
    missing = []
    for i, row in enumerate(m["PayloadTable"]):
        if "from" in row and not os.path.isfile(os.path.join(binary_dir, row["from"])):
            missing.append("row %d %r: %s" % (i, row["path"], os.path.join(binary_dir, row["from"])))
        if not row.get("resource", True) and ("from" in row or "size" in row):
            missing.append("row %d %r is marked without a resource but names content" % (i, row["path"]))
    if not os.path.isfile(os.path.join(binary_dir, m["statsTool"])):
        missing.append("StatsTool: %s" % os.path.join(binary_dir, m["statsTool"]))
    if missing:
        fail("payload files are missing:\n  " + "\n  ".join(missing))

    shutil.rmtree(payload_dir, ignore_errors=True)
    shutil.rmtree(stage_dir, ignore_errors=True)
    os.makedirs(stage_dir)
    for i, row in enumerate(m["PayloadTable"]):
        if not row.get("resource", True):
            continue  # installed as an empty file; absent from the tree and the executable
        target = os.path.join(payload_dir, *row["path"].split("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if "from" in row:
            shutil.copyfile(os.path.join(binary_dir, row["from"]), target)
        elif "text" in row:
            with open(target, "wb") as f:
                f.write(row["text"].encode("utf-8"))
        else:
            with open(target, "wb") as f:
                f.write(random.Random(row["seed"]).randbytes(row["size"]))
        os.symlink(os.path.abspath(target), os.path.join(stage_dir, str(PAYLOAD_FIRST_ID + i)))
    with open(stamp, "w") as f:
        f.write("ok\n")


def main(argv):
    if len(argv) == 7 and argv[1] == "source":
        source(*argv[2:])
    elif len(argv) == 7 and argv[1] == "payload":
        payload(*argv[2:])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
