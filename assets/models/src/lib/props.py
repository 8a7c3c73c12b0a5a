"""The entry point of the one-piece prop scripts: build one mesh node, export."""
from . import kit


def make(name, build):
    kit.reset()
    p = kit.Part(name)
    build(p)
    p.build()
    kit.export()
