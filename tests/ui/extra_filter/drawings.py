"""The test build's own filter type's picture, by the name its table row gives
it: assets/draw_pictures.py --drawings draws it with the product's pictures."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets"))
from draw_pictures import BLUE, BRASS, STEEL, WHITE, across, down  # noqa: E402


def fixture_filter(c):
    """A housing with an inlet and an outlet at its sides and a round cap."""
    c.rect(0, 70, 16, 90, down(STEEL))  # inlet
    c.rect(74, 70, 90, 90, down(STEEL))  # outlet
    c.rect(15, 40, 75, 140, across(BLUE), radius=4)  # housing
    c.ellipse(45, 24, 15, 15, across(BRASS))  # cap


PICTURES = (("filter_fixture", fixture_filter, (90, 160), WHITE),)
