Name = "Мои смайлы"
Author = "New Autor"
Date = "05.03.24"
Version = "1.0"
SelectionSize = 25,25
ButtonSmiley = "=)"


Smiley = "smile.gif", 0, ":) :-)", ":)"
Smiley = "wink.gif", 0, ";) ;-)", ";)"
