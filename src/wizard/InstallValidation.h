#pragma once
// The checks the pages run before they open the progress page: the welcome page's quick
// install and the custom page's install command in its two forms (next button, Enter key).
// The dialogs and the file system are reached through InstallCheckSystem, so every branch
// can be driven without windows.
#include <windows.h>

#include "manifest/InstallManifest.h"
#include "registration/RunningProduct.h"

namespace kestro {

constexpr float kMinimumFreeMegabytes = 22.0f;

struct InstallCheckSystem {
    // Runs the page's running-product check; true when the user refused to stop the product
    // (the check has then reported and posted what it must).
    bool (*runningProductDeclined)();
    // The message dialog; owner is the calling thread's active window.
    QuestionFunction showMessage;
    bool (*pathExists)(const wchar_t* path);            // a file or folder of that name exists
    bool (*createDirectoryChain)(const wchar_t* path);  // every folder before a separator
    float (*freeMegabytes)(const wchar_t* path);        // of the path's drive
};

// The file-system members filled with the real operations; the two dialog members are
// left empty for the page to set.
InstallCheckSystem FileSystemInstallChecks();

enum class InstallVerdict {
    Proceed,     // every check passed: the page starts the installation
    StayOnPage,  // a check refused and has shown its message (or the user said no)
    EndProcess,  // the user refused to stop the running product: end with exitCode
};

struct InstallCheckResult {
    InstallVerdict verdict;
    int exitCode;  // when EndProcess
};

// Welcome page, quick install: running product, agreement, directory creation (or an empty
// directory), free space of at least 22 MiB, in this order. Reads installDir (code page 936);
// creates the missing folders before its last separator, which stay when a later check fails.
InstallCheckResult CheckQuickInstall(const char* installDir, bool agreementChecked, const InstallCheckSystem& system);

enum class InstallCommandForm {
    NextButton,  // the page's next button
    EnterKey,    // Enter in the directory field
};

struct CustomPageChoices {
    bool shortcutsChecked;
    bool autostartChecked;
    bool offerChecked[kOfferCapacity];  // read by the next button only
};

// Custom page, install command. Stores the field's text in manifest.InstallDir before any
// directory check (it stays there when a check refuses), then checks in the form's order and,
// when all pass, writes createShortcuts, autorun and (next button only) offerSelected.
// fieldText is the directory field's text, at most 259 characters.
InstallCheckResult CheckCustomInstall(InstallCommandForm form, const wchar_t* fieldText,
                                      const CustomPageChoices& choices, InstallManifest& manifest,
                                      const InstallCheckSystem& system);

// The field's text in the code page 936 form the form stores: the next button ends the text
// at a character the code page cannot hold, Enter puts the code page's default character
// there. Empty when the text does not fit 259 bytes. Then drops a trailing separator as
// the form does, never the second byte of a double-byte character.
void StoreFieldText(InstallCommandForm form, const wchar_t* fieldText, char* installDir /*260*/);

}  // namespace kestro
