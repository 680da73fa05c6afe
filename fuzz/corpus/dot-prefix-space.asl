Smiley = ".\ a.gif", 0, "x", "y"
