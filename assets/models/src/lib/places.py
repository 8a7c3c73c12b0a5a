"""The entry point of the one-building scripts: build, export."""
from . import kit


def make(name, build):
    kit.reset()
    p = kit.Part(name)
    build(p)
    p.build()
    kit.export()
