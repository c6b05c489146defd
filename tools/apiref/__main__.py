"""python3 -m apiref (from tools/): the same as tools/apiref.py."""
import sys

from .run import main

sys.exit(main())
