#pragma once
#include "platform/net/TMailMessage.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The bytes of a mail as RFC 5322 and MIME want them: CRLF line ends,
// headers with non-ASCII text as encoded words, the body and the attachment
// in base64 lines.
namespace MailComposer {

// "=?UTF-8?B?...?=" words for text that is not plain printable ASCII, else
// the text itself.
QByteArray EncodeHeaderText(const QString& Text);
// A display name and an address as one mailbox: "Name" <address>.
QByteArray Mailbox(const QString& Name, const QString& Address);
// The whole mail; nothing when the attachment cannot be read.
std::optional<QByteArray> Compose(const TMailMessage& Message);

} // namespace MailComposer
