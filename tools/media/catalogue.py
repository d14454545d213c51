"""The fourteen animals of the play area, in their order: display name,
video file, and a colour for the drawn scene used when no still exists."""

ANIMALS = [
    # (display name, video file, body colour)
    ("Ant", "ant.mp4", "#8b3a2b"),
    ("Camel", "camel.mp4", "#c9955a"),
    ("Donkey", "donkey.mp4", "#8d8d94"),
    ("Eagle", "eagle.mp4", "#6b4a2f"),
    ("Fox", "foxxadf.mp4", "#e0782e"),
    ("Iguana", "Iguana.mp4", "#5fa84a"),
    ("Mouse", "mouse.mp4", "#a89a8c"),
    ("Ostrich", "ostrich.mp4", "#3b3433"),
    ("Owl", "owl.mp4", "#9a7552"),
    ("Quail", "quil.mp4", "#a6825a"),
    ("Snake", "snake 2.mp4", "#7b9a34"),
    ("Spider", "spider.mp4", "#40342e"),
    ("Turkey", "Turkey-1.mp4", "#7a4a35"),
    ("Vulture", "vulture.mp4", "#4a4040"),
]
