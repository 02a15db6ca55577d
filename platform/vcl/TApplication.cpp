/*
 * Carries the program from Initialize through form creation and Run to Finalize, and gives
 * exceptions one way out. HandleException brings whatever was thrown into an Exception and passes
 * it to Report, which calls OnException or else shows a message box. The Qt application is
 * created, and later freed, here only when none existed.
 */
#include "platform/vcl/TApplication.h"

#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TQtApplication.h"

#include <QCoreApplication>
#include <QMetaObject>

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
}

TApplication::~TApplication()
{
    Finalize();
}

void TApplication::Initialize(int& argc, char** argv)
{
    terminated_ = false;
    if (!QCoreApplication::instance())
        ownApp_ = std::make_unique<TQtApplication>(argc, argv);
}

void TApplication::FormCreated(TForm* Form)
{
    if (!mainForm_)
        mainForm_ = Form;
    // Runs once the whole object is built, so its overrides are in place.
    Form->DoCreate();
}

void TApplication::Run()
{
    if (terminated_)
        return;
    if (mainForm_ && FShowMainForm)
        mainForm_->Show();
    // Showing the main form may already have called Terminate, and exit has no effect on a loop
    // that has not started.
    if (!terminated_)
        QCoreApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::HandleException(TObject*)
{
    try {
        // Rethrows the exception being handled to learn its type; called outside a catch block,
        // this would end the program.
        throw;
    } catch (Exception& e) {
        Report(&e);
    } catch (std::exception& e) {
        Exception wrapped(QString::fromUtf8(e.what()));
        Report(&wrapped);
    } catch (...) {
        Exception wrapped(QString{});
        Report(&wrapped);
    }
}

void TApplication::HandleExceptionLater(TObject* Sender, std::exception_ptr Error)
{
    // The queued call waits for the event loop. Error keeps the exception alive until then, but
    // Sender is a plain pointer.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, Sender, Error] {
            try {
                std::rethrow_exception(Error);
            } catch (...) {
                HandleException(Sender);
            }
        },
        Qt::QueuedConnection);
}

void TApplication::Report(Exception* E)
{
    if (OnException)
        OnException(this, E);
    else
        ShowException(E);
}

void TApplication::ShowException(Exception* E)
{
    QString text = E->Message().trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    Dialogs().MessageBox(mainForm_, text, title_, MB_OK | MB_ICONSTOP);
}

void TApplication::Finalize()
{
    // The forms must go before the Qt application their widgets depend on. The destructor calls
    // this again, which then finds nothing left to free.
    DestroyComponents();
    mainForm_ = nullptr;
    ownApp_.reset();
}
