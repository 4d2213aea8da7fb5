"""Generators of the gameplay content; tools/gen_levels.py runs them all."""
