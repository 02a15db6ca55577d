#pragma once
#include "platform/net/TSmtpAccount.h"
#include "platform/net/TSmtpSender.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TFrmGui;
class TFrmWysylanieZgloszenia;
class TObject;
class TWinControl;

// The support report: the recording archive written for it, the form that
// collects who reports what, and the mail that takes both to the service
// department. The mail goes out on the sender's own thread; the window only
// hears how it ended.
class TSupportReport {
public:
    explicit TSupportReport(TFrmGui& Gui);
    ~TSupportReport();

    TFrmWysylanieZgloszenia& Form() const { return *FForm; }
    TSmtpSender& Sender() { return FSender; }

    // Writes the archive; the form opens when the model says it is written.
    void PrepareReport(TObject* Sender);
    // The model wrote the archive: the form opens filled.
    void OnArchiveWritten();
    // The form's send button.
    void SendReportMail(TObject* Sender);

    // Whether the system has a way to the Internet; an unknown state counts
    // as connected. Tests answer it themselves.
    std::function<bool()> Online;

    // The mail account of the deployment, from the program's options.
    TSmtpAccount Account() const;
    // Where the archive of a report made now goes, named by the car the
    // main oscilloscope's recording was made of.
    QString ArchiveName() const;
    // The mail's body text, lines ending in "\n".
    static QString Body(const QString& Name, const QString& Telephone, const QString& Email, const QString& Text);

private:
    void Finished(TSmtpSender::TOutcome Outcome, const QString& Detail);
    void Warn(TWinControl* Owner, int Key, const QString& Detail = QString());
    void CopyRecording();

    TFrmGui& FGui;
    TFrmWysylanieZgloszenia* FForm;
    TSmtpSender FSender;
};
