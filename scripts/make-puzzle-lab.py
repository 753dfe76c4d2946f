#!/usr/bin/env python3
"""Writes content/scenes/PuzzleLab.json: one of each house puzzle family, wired as
the house wires it, so each can be solved from the console.

A 32 m room with the player at the south wall. Each family lives in a module of
scripts/puzzlelab/ with a function objects(shell) that returns its objects; the
families keep to their own strip of the room so they never overlap:
  altar.py  - the altar and its mirrors, x from -15 to -5
  seals.py  - the blood seals and the statues, x from -5 to 5 (north of z = -8)
  house.py  - the talking board, shelves and the other house puzzles, x from 5 to 15
"""
import importlib.util
import os

HERE = os.path.dirname(__file__)
shell = importlib.util.module_from_spec(importlib.util.spec_from_file_location("shell", os.path.join(HERE, "make-shell-scenes.py")))
# The shell script writes its scenes when run; only its helpers are wanted here.
src = open(os.path.join(HERE, "make-shell-scenes.py")).read().split("\nITEM = ")[0]
exec(compile(src, "make-shell-scenes.py", "exec"), shell.__dict__)

objects = shell.room(half=16) + [shell.player((0, 1.02, -13)), shell.game_manager(points=False), shell.game_options()]
for name in sorted(os.listdir(os.path.join(HERE, "puzzlelab"))):
    if not name.endswith(".py") or name.startswith("_"):
        continue
    spec = importlib.util.spec_from_file_location("puzzlelab_" + name[:-3], os.path.join(HERE, "puzzlelab", name))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    objects += module.objects(shell)
objects.append(shell.hints())
objects.append(shell.hud())
shell.write("PuzzleLab", objects)
