#pragma once
#include "platform/vcl/Exception.h"
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TComponent.h"

#include <QString>
#include <exception>
#include <memory>
#include <new>

class QApplication;
class TForm;

using TExceptionEvent = TClosure<void(TObject* Sender, Exception* E)>;

// The application object: owns the forms, runs the message loop and shows
// the exceptions that reach it.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Creates the platform's application unless one exists already (a test
    // program may have made it); the arguments are kept for ParamStr.
    void Initialize(int& argc, char** argv);

    // Creates a form owned by the application. The reference is set before
    // the form's constructor runs, and the first form created becomes the
    // main form.
    template <class T>
    void CreateForm(T*& Reference)
    {
        void* memory = ::operator new(sizeof(T));
        Reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            Reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        FormCreated(Reference);
    }

    TForm* MainForm() const { return mainForm_; }
    void ForgetMainForm() { mainForm_ = nullptr; }

    // Whether Run shows the main form.
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }
    // How long a hint stays up, in milliseconds.
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }

    QString Title() const { return title_; }
    void SetTitle(const QString& Value) { title_ = Value; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Called while an exception is being handled: OnException when set,
    // otherwise ShowException, with a non-program exception wrapped.
    void HandleException(TObject* Sender);
    // HandleException for an exception caught where no message box may open
    // (inside a paint step): it runs once the current event is over.
    void HandleExceptionLater(TObject* Sender, std::exception_ptr Error);
    void ShowException(Exception* E);
    TExceptionEvent OnException;

    // Frees the forms and, when Initialize made it, the platform's application.
    void Finalize();

private:
    void FormCreated(TForm* Form);
    void Report(Exception* E);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    QString title_;
    std::unique_ptr<QApplication> ownApp_;
    bool FShowMainForm = true;
    int FHintHidePause = 2500;
};

extern TApplication* Application;
