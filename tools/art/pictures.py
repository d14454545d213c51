"""Flat pictures: backgrounds, buttons, panels, titles, stills."""


def groups(out):
    return {}
