"""The play area's animals in catalogue order: display name, skeleton base,
data-scale factor and where the middle of the feet stands (design units)."""

ANIMALS = [
    ("Ant", "ant", 0.9, (526, 378)),
    ("Camel", "Camel", 0.4, (550, 300)),
    ("Donkey", "Donkey", 0.45, (520, 300)),
    ("Eagle", "Eagle", 0.35, (510, 350)),
    ("Fox", "Fox", 0.55, (510, 278)),
    ("Iguana", "iguana", 0.95, (506, 348)),
    ("Mouse", "mouse", 0.75, (500, 300)),
    ("Ostrich", "ostrich", 0.6, (350, 300)),
    ("Owl", "Owl", 0.25, (526, 300)),
    ("Quail", "Quail", 0.62, (490, 330)),
    ("Snake", "Snake", 0.3, (510, 300)),
    ("Spider", "Spider", 0.5, (510, 384)),
    ("Turkey", "Turkey", 1.0, (500, 320)),
    ("Vulture", "Vulture", 0.8, (506, 300)),
]

# Animals that hang from above rather than stand on the floor.
HANGING = {"Spider"}
