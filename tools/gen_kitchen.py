"""The kitchen's stations, ingredients, plates and their templates, added to the
gameplay scene written by gen_diner.py."""


def apply(scene, files):
    """Adds this part's objects to `scene` (the gameplay scene's JSON) and its templates and
    materials to `files` (resource path -> JSON)."""
