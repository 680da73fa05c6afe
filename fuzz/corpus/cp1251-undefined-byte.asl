Name = "x"
Smiley = "a.gif", 0, "Ñ€", "˜"
