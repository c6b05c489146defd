#!/usr/bin/env python3
"""The generated parts of the API reference in inc/norlak/norlak.h, and their checks.

    tools/apiref.py [--statuses FILE ...] [--require-statuses] [--list]   checks (the default)
    tools/apiref.py --update      rewrites the generated parts of norlak.h in place

The command line of the package tools/apiref/ (its __init__.py says what each module does).
"""
import sys

# Run as a script, this file's directory is first on the path, and there the package
# tools/apiref/ is found before this file.
from apiref.run import main

if __name__ == "__main__":
    sys.exit(main())
