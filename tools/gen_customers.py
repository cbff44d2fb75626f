"""The customers, the counter places, the serving tray, the entrance door and the sign board, added to the
gameplay scene written by gen_diner.py."""


def apply(scene, files):
    """Adds this part's objects to `scene` (the gameplay scene's JSON) and its templates and
    materials to `files` (resource path -> JSON)."""
