#pragma once
#include <QString>

// Where the support report goes and how the program logs in there. The
// values come from the deployment's configuration, never from the program.
struct TSmtpAccount {
    QString Server;
    int Port = 587;
    // The login, also the sender's address.
    QString Account;
    QString Password;
    QString Recipient;
    // Certificates to trust instead of the system's; empty: the system's.
    QString CaFile;
    // The longest wait for the server, in seconds, for each step.
    int TimeoutSeconds = 30;

    // Server, account and recipient are all given.
    bool IsSet() const { return !Server.isEmpty() && !Account.isEmpty() && !Recipient.isEmpty(); }
};
