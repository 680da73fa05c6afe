#include "linesbox.h"

#include "editorcontext.h"
#include "messagebox.h"

#include <QMainWindow>

using namespace Qt::StringLiterals;

void showLines(
    const EditorContext &context, const QString &leadIn, const QStringList &lines, bool failure)
{
    context.desktop.messageBox->show(context.window, leadIn + u"\n\n"_s + lines.join(u'\n'),
        failure ? MessageBox::Icon::None : MessageBox::Icon::Information);
}
