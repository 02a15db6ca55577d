#pragma once
#include <QDateTime>
#include <QString>

// One mail of the program: plain UTF-8 text with one file attached.
struct TMailMessage {
    QString SenderName;
    QString SenderAddress;
    QString Recipient;
    QString Subject;
    // Lines end in "\n" or "\r\n"; the mail carries them as CRLF.
    QString Body;
    // Both empty: no Reply-To header.
    QString ReplyToName;
    QString ReplyToAddress;
    QString AttachmentPath;
    QDateTime Date;
};
