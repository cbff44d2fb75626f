#!/usr/bin/env python3
"""The model checker finds the faults it is there for. Run: python3 tools/models/test_check_models.py"""

import json
import struct
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_models  # noqa: E402
import palette  # noqa: E402


def gltf(nodes, materials=("wood",), lo=(-0.5, 0.0, -0.5), hi=(0.5, 1.0, 0.5), triangles=12):
    """A glTF document with one box-bounded mesh used by every node that names it."""
    return {
        "scene": 0, "scenes": [{"nodes": [i for i, n in enumerate(nodes) if not n.pop("_child", False)]}],
        "nodes": nodes,
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "accessors": [{"count": 8, "min": list(lo), "max": list(hi)}, {"count": triangles * 3}],
        "materials": [{"name": m, "pbrMetallicRoughness": {"baseColorFactor": palette.linear_rgba(m)
                                                           if m in palette.PALETTE else [1, 0, 1, 1]}}
                      for m in materials],
    }


ENTRY = ("kitchen", "a box", (1.0, 1.0, 1.0), 100, (), "bottom", "")


class Summary(unittest.TestCase):
    def test_bounds_follow_the_node_transforms(self):
        # A parent moved up 2 m holding a child turned a quarter about y (x goes to -z) and moved 1 m along x.
        doc = gltf([{"name": "root", "translation": [0, 2, 0], "children": [1]},
                    {"name": "part", "mesh": 0, "translation": [1, 0, 0], "rotation": [0, 0.7071068, 0, 0.7071068],
                     "_child": True}], lo=(0, 0, 0), hi=(0.5, 0.1, 0.2))
        s = check_models.summary(doc)
        for got, want in zip(s["min"] + s["max"], [1.0, 2.0, -0.5, 1.2, 2.1, 0.0]):
            self.assertAlmostEqual(got, want, places=5)
        self.assertEqual(s["triangles"], 12)

    def test_reads_a_binary_file(self):
        doc = json.dumps(gltf([{"name": "box", "mesh": 0}])).encode()
        doc += b" " * (-len(doc) % 4)
        data = struct.pack("<4sII", b"glTF", 2, 20 + len(doc)) + struct.pack("<I4s", len(doc), b"JSON") + doc
        with tempfile.TemporaryDirectory() as d:
            path = Path(d) / "box.glb"
            path.write_bytes(data)
            self.assertEqual(check_models.read_glb(path)["nodes"][0]["name"], "box")
            path.write_bytes(b"nope" + data[4:])
            with self.assertRaises(ValueError):
                check_models.read_glb(path)


class Faults(unittest.TestCase):
    CASES = [
        # (what, document, catalogue entry changes, the fault expected or None)
        ("a clean box", {}, {}, None),
        ("a colour not in the palette", {"materials": ("purple_glow",)}, {}, "not a palette role"),
        ("over budget", {"triangles": 101}, {}, "over its budget"),
        ("sunk into the floor", {"lo": (-0.5, -0.1, -0.5), "hi": (0.5, 0.9, 0.5)}, {}, "off the origin"),
        ("origin at a corner", {"lo": (0, 0, 0), "hi": (1, 1, 1)}, {}, "off centre"),
        ("a hinged leaf may lie to one side", {"lo": (0, 0, -0.5), "hi": (1, 1, 0.5)}, {5: "hinge"}, None),
        ("a leaf behind its hinge", {"lo": (-0.2, 0, -0.5), "hi": (0.8, 1, 0.5)}, {5: "hinge"}, "behind its hinge"),
        ("far bigger than its box", {"lo": (-1.5, 0, -0.5), "hi": (1.5, 1, 0.5)}, {}, "its box is"),
        ("far smaller than its box", {"lo": (-0.1, 0, -0.5), "hi": (0.1, 1, 0.5)}, {}, "its box is"),
        ("a moving part missing", {}, {4: ("basket",)}, "no node 'basket'"),
        ("a wall piece with its back on the wall", {"lo": (-0.5, 0, 0), "hi": (0.5, 1, 1)}, {5: "back"}, None),
        ("a wall piece centred on its wall", {}, {5: "back"}, "off the wall plane"),
        ("a wall piece standing off its wall", {"lo": (-0.5, 0, 0.05), "hi": (0.5, 1, 1.05)}, {5: "back"},
         "off the wall plane"),
        ("a wall piece hung by a corner", {"lo": (0, 0, 0), "hi": (1, 1, 1)}, {5: "back"}, "off centre"),
    ]

    def test_cases(self):
        for what, doc_args, changes, expected in self.CASES:
            with self.subTest(what):
                entry = list(ENTRY)
                for k, v in changes.items():
                    entry[k] = v
                found = check_models.faults("m", check_models.summary(gltf([{"name": "m", "mesh": 0}], **doc_args)),
                                            tuple(entry))
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(expected in f for f in found), found)

    def test_a_palette_name_with_another_colour(self):
        doc = gltf([{"name": "m", "mesh": 0}])
        doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = [0.9, 0.1, 0.1, 1.0]
        found = check_models.faults("m", check_models.summary(doc), ENTRY)
        self.assertTrue(any("not the palette's colour" in f for f in found), found)


if __name__ == "__main__":
    unittest.main()
