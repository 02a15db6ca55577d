/*
 * Shows message boxes, modal forms, file dialogs and the colour dialog through Qt, and translates
 * between Qt's values and the flags, result ids and colour numbers its callers use. Each of these
 * calls returns only when its dialog has ended, but events are still handled meanwhile; that is
 * how CloseMessages can end a box MessageBox is running. A file dialog left without a choice gives
 * an empty name, a colour dialog no value.
 */
#include "platform/vcl/TQtDialogs.h"

#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TModalResult.h"

#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int result;
};

// The order of the buttons matters, as MessageBox finds the default button by its index here. An
// unlisted type gets a lone OK.
std::vector<ButtonChoice> buttonsFor(unsigned type)
{
    switch (type) {
    case MB_OKCANCEL:
        return { { QMessageBox::Ok, IDOK }, { QMessageBox::Cancel, IDCANCEL } };
    case MB_ABORTRETRYIGNORE:
        return { { QMessageBox::Abort, IDABORT }, { QMessageBox::Retry, IDRETRY }, { QMessageBox::Ignore, IDIGNORE } };
    case MB_YESNOCANCEL:
        return { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO }, { QMessageBox::Cancel, IDCANCEL } };
    case MB_YESNO:
        return { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO } };
    case MB_RETRYCANCEL:
        return { { QMessageBox::Retry, IDRETRY }, { QMessageBox::Cancel, IDCANCEL } };
    default:
        return { { QMessageBox::Ok, IDOK } };
    }
}

QMessageBox::Icon iconFor(unsigned icon)
{
    switch (icon) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Ends the modal run when its form hides.
class TFormHiddenWatch : public QObject {
public:
    explicit TFormHiddenWatch(QEventLoop* Loop) : FLoop(Loop) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Hide)
            FLoop->quit();
        return false;
    }

private:
    QEventLoop* FLoop;
};

} // namespace

int TQtDialogs::MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags)
{
    QMessageBox box(iconFor(Flags & MB_ICONMASK), Caption, Text, QMessageBox::NoButton, Parent);
    const std::vector<ButtonChoice> choices = buttonsFor(Flags & MB_TYPEMASK);
    for (const ButtonChoice& c : choices)
        box.addButton(c.button);
    // The default button's number sits above the low eight bits: 0x100 shifted by 8 gives 1, the
    // second button. With an index past the list, Qt picks the default.
    const size_t defaultIndex = (Flags & MB_DEFMASK) >> 8;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonChoice& c : choices)
        if (c.button == pressed)
            return c.result;
    // Closed without a button: the window's close box counts as the only
    // button where there is one, otherwise as Cancel.
    return choices.size() == 1 ? choices.front().result : IDCANCEL;
}

void TQtDialogs::CloseMessages(QWidget* Parent)
{
    // The boxes are those MessageBox runs: it ends each when its box hides.
    for (QMessageBox* box : Parent->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        box->reject();
}

int TQtDialogs::ShowModal(TForm* Form)
{
    // Cleared first, because mrNone after the loop is how a form closed without a result is
    // recognised.
    Form->SetModalResult(mrNone);
    const Qt::WindowModality previous = Form->windowModality();
    // Set while the form is still hidden, since Qt applies a new modality only when a window is
    // next shown. The old value is put back after hiding for the same reason.
    Form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    TFormHiddenWatch watch(&loop);
    Form->installEventFilter(&watch);
    Form->Show();
    // A handler run by Show may already have hidden the form. Its hide event would then have come
    // before exec, and the loop would wait for one that never comes.
    if (Form->isVisible())
        loop.exec();
    Form->removeEventFilter(&watch);
    Form->hide();
    Form->setWindowModality(previous);
    // Closed by other means than a button: as Cancel.
    if (Form->ModalResult() == mrNone)
        Form->SetModalResult(mrCancel);
    return Form->ModalResult();
}

namespace {

// Shared by opening and saving: opening accepts only an existing file, saving any name. The path
// comes back with the platform's own separators.
QString RunFileDialog(QWidget* Parent, const TFileDialogRequest& Request, QFileDialog::AcceptMode Mode)
{
    QFileDialog dialog(Parent, Request.Title, Request.InitialDir);
    dialog.setAcceptMode(Mode);
    dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's overwrite question is switched off, so the name of an existing file is returned without
    // asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(TDialogs::NameFilters(Request.Filter));
    if (!Request.FileName.isEmpty())
        dialog.selectFile(Request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

QString TQtDialogs::OpenFileName(QWidget* Parent, const TFileDialogRequest& Request)
{
    return RunFileDialog(Parent, Request, QFileDialog::AcceptOpen);
}

QString TQtDialogs::SaveFileName(QWidget* Parent, const TFileDialogRequest& Request)
{
    return RunFileDialog(Parent, Request, QFileDialog::AcceptSave);
}

std::optional<std::uint32_t> TQtDialogs::ChooseColour(QWidget* Parent, std::uint32_t Initial,
    std::array<std::uint32_t, 16>& Custom)
{
    // The lowest byte is red and the third is blue: 0x0000FF is pure red, 0xFF0000 pure blue.
    const auto toQt
        = [](std::uint32_t Colour) { return QColor(Colour & 0xFF, Colour >> 8 & 0xFF, Colour >> 16 & 0xFF); };
    const auto fromQt = [](const QColor& Colour) {
        return static_cast<std::uint32_t>(Colour.red() | Colour.green() << 8 | Colour.blue() << 16);
    };
    // Qt keeps one set of custom colours for the whole program, so the caller's sixteen are put in
    // before the dialog and read back after it, even when the choice is cancelled.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, toQt(Custom[i]));
    const QColor chosen = QColorDialog::getColor(toQt(Initial), Parent);
    for (int i = 0; i < 16; ++i)
        Custom[i] = fromQt(QColorDialog::customColor(i));
    if (!chosen.isValid())
        return std::nullopt;
    return fromQt(chosen);
}
