// Path finding: best-first search over a grid of cell costs.
#pragma once
