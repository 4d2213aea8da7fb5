#!/usr/bin/env python3
"""Regenerates all the game's made content: every generator of tools/, in turn.

    tools/gen_content.py [--content DIR] [--only NAME...] [--check]

The generators (content/README.md maps each content folder to its own):
  levels      tools/gen_levels.py     levels, templates, the gameplay scene
  menus       tools/gen_menus.py      the boot scene and the main menu
  languages   tools/gen_languages.py  the six language files
  ads_art     tools/gen_ads_art.py    the house interstitial's picture
  figure      tools/gen_test_figure.py  the renderer's skinned test figure and its scene
  icons       tools/gen_icons.py      the HUD icon atlas (needs pycairo)
  terrain     tools/gen_terrain_textures.py  the ground's layer patterns and the
                                      terrain test's scene (needs numpy and PIL)
  sounds      tools/gen_sounds.py     every sound clip (needs espeak-ng, sox,
                                      oggenc and numpy)

The last three need art tools that the build and the tests do not install; run them
with the system Python (/usr/bin/python3). For them this program also writes
tools/content_stamps.json: a digest of each one's code and of each file it wrote,
which the content test holds against the tree, so an edit to that generator's
code without its output run again (or an output edited by hand) is caught where
the generator cannot run.

--check writes everything into a scratch folder instead and lists each committed
file that differs from what its generator writes now (exit status 1 if any).
"""

import argparse
import ast
import filecmp
import hashlib
import json
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
STAMPS = os.path.join(TOOLS, "content_stamps.json")

# name: (script, needs art tools that the tests do not have)
GENERATORS = {
    "levels": ("gen_levels.py", False),
    "menus": ("gen_menus.py", False),
    "languages": ("gen_languages.py", False),
    "ads_art": ("gen_ads_art.py", False),
    "figure": ("gen_test_figure.py", False),
    "icons": ("gen_icons.py", True),
    "sounds": ("gen_sounds.py", True),
    "terrain": ("gen_terrain_textures.py", True),
}


def sources(script):
    """The generator's script and every module of tools/ it imports, at any depth,
    as paths relative to the checkout."""
    seen, todo = set(), [os.path.join(TOOLS, script)]
    while todo:
        path = todo.pop()
        if path in seen or not os.path.exists(path):
            continue
        seen.add(path)
        with open(path, encoding="utf-8") as f:
            tree = ast.parse(f.read(), path)
        here = os.path.dirname(path)
        for node in ast.walk(tree):
            names = []
            if isinstance(node, ast.Import):
                names = [a.name for a in node.names]
            elif isinstance(node, ast.ImportFrom):
                base = node.module or ""
                if node.level:  # relative: inside the package of this file
                    pkg = here
                    for _ in range(node.level - 1):
                        pkg = os.path.dirname(pkg)
                    rel = os.path.relpath(pkg, TOOLS).replace(os.sep, ".")
                    base = ".".join(p for p in (rel if rel != "." else "", base) if p)
                names = [base] + ["%s.%s" % (base, a.name) if base else a.name for a in node.names]
            for name in names:
                parts = name.split(".")
                for candidate in (os.path.join(TOOLS, *parts) + ".py",
                                  os.path.join(TOOLS, *parts, "__init__.py")):
                    if os.path.exists(candidate):
                        todo.append(candidate)
    return sorted(os.path.relpath(p, ROOT).replace(os.sep, "/") for p in seen)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def code_digest(script):
    h = hashlib.sha256()
    for rel in sources(script):
        h.update(rel.encode() + b"\0" + digest(os.path.join(ROOT, rel)).encode() + b"\n")
    return h.hexdigest()


def run(name, content):
    script, art = GENERATORS[name]
    python = "/usr/bin/python3" if art and os.path.exists("/usr/bin/python3") else sys.executable
    subprocess.run([python, os.path.join(TOOLS, script), "--content", content], check=True)


def written(folder):
    """Every file under folder, relative to it."""
    out = []
    for base, _, names in os.walk(folder):
        out += [os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/") for n in names]
    return sorted(out)


def stamp(name, scratch):
    """The stamp of an art generator from what it wrote into scratch."""
    script, _ = GENERATORS[name]
    return {"code": code_digest(script),
            "outputs": {rel: digest(os.path.join(scratch, rel)) for rel in written(scratch)}}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--only", nargs="+", choices=sorted(GENERATORS), default=sorted(GENERATORS))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stamps = {}
    if os.path.exists(STAMPS):
        with open(STAMPS, encoding="utf-8") as f:
            stamps = json.load(f)
    stale = []
    for name in [n for n in GENERATORS if n in args.only]:
        with tempfile.TemporaryDirectory() as scratch:
            run(name, scratch)
            for rel in written(scratch):
                target = os.path.join(args.content, rel)
                if args.check:
                    if not os.path.exists(target) or not filecmp.cmp(os.path.join(scratch, rel), target, shallow=False):
                        stale.append("%s (%s)" % (rel, name))
                    continue
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(os.path.join(scratch, rel), "rb") as src, open(target, "wb") as dst:
                    dst.write(src.read())
            if GENERATORS[name][1] and not args.check:
                stamps[name] = stamp(name, scratch)
        print("%s: %s" % (name, "checked" if args.check else "written"))
    if args.check:
        for line in stale:
            print("stale: content/" + line)
        return 1 if stale else 0
    if os.path.abspath(args.content) == os.path.join(ROOT, "content"):
        with open(STAMPS, "w", encoding="utf-8") as f:
            json.dump(stamps, f, indent=1, sort_keys=True)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
