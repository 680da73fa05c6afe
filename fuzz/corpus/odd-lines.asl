Smiley = "rename.gif", 0, ":)", ":)"
;Smiley = "old.gif", 0, ":(", ":("
 ;Smiley = "old.gif", 0, ":(", ":("
Smiley = "wink.gif", 0, ";)"
Smiley = "a.gif", 5
Smiley = a.gif, 0, :), :)
Author = "Nameless"
Version = "update 2"
ButtonSmiley = "  =) "
SelectionSize = "30,30"
Smiley = "..\up.gif", 1,5, " :-P ", ":-P"
NAME
;Name = "Hidden"
	Date=	"x"
Smileys = "no"
ButtonSmiley = "
