// Two edits on a real X server: one that refuses every paste above one that
// takes them. Each change prints the edit's text ("REFUSING <text>",
// "PLAIN <text>"); "SHOWN" tells that the window is up.
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPasteRefusingEdit.h"
#include "platform/vcl/TQtApplication.h"

#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const QString& Line)
{
    std::fputs(Line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void Report(TEdit& Edit, const QString& Label)
{
    QObject::connect(Edit.LineEdit(), &QLineEdit::textChanged,
        [Label](const QString& Text) { Say(Label + QLatin1Char(' ') + Text); });
}

} // namespace

int main(int argc, char** argv)
{
    TQtApplication app(argc, argv);
    TForm form(nullptr);
    form.SetCaption(QStringLiteral("PELM VUSK paste probe"));
    form.setFixedSize(300, 100);
    TPasteRefusingEdit refusing(&form);
    refusing.SetParent(&form);
    refusing.SetBounds(10, 10, 280, 30);
    TEdit plain(&form);
    plain.SetParent(&form);
    plain.SetBounds(10, 60, 280, 30);
    Report(refusing, QStringLiteral("REFUSING"));
    Report(plain, QStringLiteral("PLAIN"));
    form.Show();
    QTimer::singleShot(0, [] { Say(QStringLiteral("SHOWN")); });
    return QApplication::exec();
}
