"""Regenerates every committed model (content/models/*.glb):

    blender -b --factory-startup -t 4 -P tools/art/all.py -- --out content/models/

Runs each family's script in turn in this one Blender, with the same arguments.
"""

import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = ["soldier.py", "places.py", "vehicles.py", "weapons.py", "vegetation.py"]

for script in FAMILIES:
    runpy.run_path(os.path.join(HERE, script), run_name="__main__")
