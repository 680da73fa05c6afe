name = "LF pack"
AUTHOR = Кто-то
Smiley = "faces\grin.gif", 1, ":D", ":D"
Smiley* = "faces\sad.gif", 2, ":(", ":("
