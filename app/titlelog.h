#pragma once

class QString;
class QWidget;

// Appends the window's caption, and each caption it takes later, as lines to a file. Tests
// that drive the editor as a separate process watch it this way; nothing else uses it.
void logWindowTitles(QWidget *window, const QString &fileName);
