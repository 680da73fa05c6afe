#pragma once

#include "desktop.h"
#include "filedialog.h"
#include "mainwindowui.h"
#include "smilepack.h"

#include <QMainWindow>

class QLineEdit;
class frm_About;
class PreviewWindow;
struct LoadResult;

// The editor's one window: it owns the open pack for the life of the process.
class frm_Main : public QMainWindow
{
    Q_OBJECT

public:
    frm_Main(const Desktop &desktop, const QString &langFile, QWidget *parent = nullptr);

    const SmilePack &pack() const { return m_pack; }
    QString fileMenuCaption() const;

    // The commands of the menus, callable as the menus call them.
    void openPack();
    void savePack();
    void savePackAs();
    void newPack();
    void closePack();
    void quit();
    void addSmile();
    void deleteSmile();
    void pickPicture();
    void showAbout();
    void showPreview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadLang();
    void connectHandlers();

    // The event model: a text or a current row set by code runs its handler at once,
    // also when the box already showed that text.
    void setBoxText(QLineEdit *box, const QString &text);
    void boxChanged(QLineEdit *box);
    bool hasCurrentEntry() const;
    void selectRow(int row);
    void rowChosen(int row);
    void showEntry();
    void checkPicture();

    bool ShowPack();
    void HidePack();
    void enableSmileyMenu(bool enabled);
    void setPackCaption();
    void applyLoadResult(const LoadResult &result);
    std::optional<FileDialog::Choice> askPackFile(bool save);
    void takeFileNames(const FileDialog::Choice &choice);
    void report(int errorNumber);

    SmilePack m_pack;
    Desktop m_desktop;
    MainWindowUi ui;
    std::array<QLineEdit *, HeaderFieldCount> m_headerBox {};
    frm_About *m_about = nullptr;
    PreviewWindow *m_preview = nullptr;
};
