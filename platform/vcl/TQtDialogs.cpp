#include "platform/vcl/TQtDialogs.h"

#include "platform/vcl/MessageBoxFlags.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int result;
};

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

} // namespace

int TQtDialogs::MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags)
{
    QMessageBox box(iconFor(Flags & MB_ICONMASK), Caption, Text, QMessageBox::NoButton, Parent);
    const std::vector<ButtonChoice> choices = buttonsFor(Flags & MB_TYPEMASK);
    for (const ButtonChoice& c : choices)
        box.addButton(c.button);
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
