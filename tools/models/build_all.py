#!/usr/bin/env python3
"""Builds every model: runs each group's Blender script headless (writing resources/models/*.glb),
prints the models with their triangle counts, then checks the files (check_models.py).

  tools/models/build_all.py            build, print the table, check
  tools/models/build_all.py --docs     also rewrite the tables in README.md and placements.md
  BLENDER=/path/to/blender             another Blender than the one on the PATH
"""

import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import catalogue  # noqa: E402
import check_models  # noqa: E402

SCRIPTS = ["furniture", "kitchen", "food", "trash", "tools", "people", "decor"]
BEGIN, END = "<!-- table: begin -->", "<!-- table: end -->"


def run(script):
    blender = os.environ.get("BLENDER", "blender")
    # Blender built against the system Python finds its modules (numpy, for the exporter) through
    # the first python on the PATH: keep this interpreter's own folder (a virtual env, a pyenv
    # build) out of its way.
    own = str(Path(sys.prefix))
    path = os.pathsep.join(p for p in os.environ.get("PATH", "").split(os.pathsep) if not p.startswith(own))
    done = subprocess.run([blender, "-b", "--factory-startup", "-P", str(HERE / f"{script}.py")],
                          capture_output=True, text=True, env=dict(os.environ, PATH=path))
    counts = {}
    for line in done.stdout.splitlines():
        if line.startswith("MODEL "):
            _tag, name, tris = line.split()
            counts[name] = int(tris)
    if done.returncode != 0 or "Traceback" in done.stdout + done.stderr:
        sys.stderr.write(done.stdout[-3000:] + done.stderr[-3000:])
        raise SystemExit(f"{script}.py failed")
    return counts


def size(box):
    return " x ".join(f"{v:g}" for v in box)


def model_table(counts):
    rows = ["| model | script | triangles | budget | moving nodes |", "|---|---|---:|---:|---|"]
    for name, (script, _r, _box, budget, moving, _o, _n) in catalogue.MODELS.items():
        rows.append(f"| `{name}` | {script}.py | {counts.get(name, '?')} | {budget} | "
                    f"{', '.join(f'`{m}`' for m in moving)} |")
    return "\n".join(rows)


def placement_table():
    rows = ["| model | replaces | size today / of the model (x, y up, z; m) | origin | notes |", "|---|---|---|---|---|"]
    for name, (_s, replaces, box, _b, _m, origin, note) in catalogue.MODELS.items():
        rows.append(f"| `{name}` | {replaces} | {size(box)} | {origin} | {note} |")
    return "\n".join(rows)


def rewrite(path, table):
    text = path.read_text()
    head, rest = text.split(BEGIN, 1)
    _old, tail = rest.split(END, 1)
    path.write_text(f"{head}{BEGIN}\n{table}\n{END}{tail}")


def main(argv):
    counts = {}
    for script in SCRIPTS:
        counts.update(run(script))
    print(model_table(counts))
    problems, _counts, service = check_models.check(check_models.DEFAULT_DIR)
    print(f"\nthe diner in service: {service} triangles (budget {catalogue.SERVICE_BUDGET})")
    if "--docs" in argv:
        rewrite(HERE / "README.md", model_table(counts) + f"\n\nThe diner in service (tables, kitchen, customers, "
                f"food, trash and one of each decoration as catalogue.SERVICE counts them): {service} triangles.")
        rewrite(HERE / "placements.md", placement_table())
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
