#include "wizard/InstallValidation.h"

#include <shlwapi.h>
#include <string.h>

#include "manifest/InstallDirectory.h"
#include "platform/Cp936.h"

namespace kestro {
namespace {

// Message dialog modes: one acknowledge button, or yes (6) and no (7).
constexpr int kOneButtonMode = 0;
constexpr int kYesNoMode = 4;
constexpr int kAnswerNo = 7;

// Quick install. "您未选择同意许可协议\n请选择同意后才能安装"
const wchar_t kAgreementMissing[] =
    L"\u60A8\u672A\u9009\u62E9\u540C\u610F\u8BB8\u53EF\u534F\u8BAE\n"
    L"\u8BF7\u9009\u62E9\u540C\u610F\u540E\u624D\u80FD\u5B89\u88C5";
// "安装路径不存在\n请设置安装路径"
const wchar_t kQuickDirectoryMissing[] =
    L"\u5B89\u88C5\u8DEF\u5F84\u4E0D\u5B58\u5728\n\u8BF7\u8BBE\u7F6E\u5B89\u88C5\u8DEF\u5F84";
// "磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间" (the threshold is 22 all the same)
const wchar_t kQuickSpaceMissing[] =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"20M\u7684\u7A7A\u95F4";

// Custom page. T1, next button: "安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? \" < > |"
const wchar_t kIllegalCharacterButton[] =
    L"\u5B89\u88C5\u8DEF\u5F84\u5B58\u5728\u975E\u6CD5\u5B57\u7B26\u4E32\n"
    L"\u8DEF\u5F84\u540D\u79F0\u4E2D\u4E0D\u80FD\u5305\u542B\u4EE5\u4E0B\u5B57\u7B26\n/ : * ? \" < > |";
// T2, Enter: the same but "一下" for "以下": "...路径名称中不能包含一下字符..."
const wchar_t kIllegalCharacterEnter[] =
    L"\u5B89\u88C5\u8DEF\u5F84\u5B58\u5728\u975E\u6CD5\u5B57\u7B26\u4E32\n"
    L"\u8DEF\u5F84\u540D\u79F0\u4E2D\u4E0D\u80FD\u5305\u542B\u4E00\u4E0B\u5B57\u7B26\n/ : * ? \" < > |";
// T3, both forms: "安装路径不存在\n请重新设置安装路径"
const wchar_t kDirectoryMissing[] =
    L"\u5B89\u88C5\u8DEF\u5F84\u4E0D\u5B58\u5728\n\u8BF7\u91CD\u65B0\u8BBE\u7F6E\u5B89\u88C5\u8DEF\u5F84";
// T4, next button: "磁盘空间不够\n请选择其它安装路径\n确保磁盘有42M的空间" (threshold 22)
const wchar_t kSpaceMissingButton[] =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"42M\u7684\u7A7A\u95F4";
// T5, Enter: "磁盘空间不够\n请选择其它安装路径\n确保磁盘有22M的空间"
const wchar_t kSpaceMissingEnter[] =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"22M\u7684\u7A7A\u95F4";
// T6, both forms, yes/no: "文件夹已经存在\n是否覆盖原有内容"
const wchar_t kFolderExists[] =
    L"\u6587\u4EF6\u5939\u5DF2\u7ECF\u5B58\u5728\n\u662F\u5426\u8986\u76D6\u539F\u6709\u5185\u5BB9";

InstallCheckResult Proceed() { return {InstallVerdict::Proceed, 0}; }
InstallCheckResult EndProcess(int exitCode) { return {InstallVerdict::EndProcess, exitCode}; }

InstallCheckResult Refuse(const InstallCheckSystem& system, const wchar_t* text) {
    system.showMessage(GetActiveWindow(), text, kOneButtonMode);
    return {InstallVerdict::StayOnPage, 0};
}

bool RealPathExists(const wchar_t* path) { return PathFileExistsW(path) != FALSE; }

// The drive form "X:\" and the folders on the way, created now.
bool LocationUsable(const char* installDir, const wchar_t* fieldText, const InstallCheckSystem& system) {
    return installDir[1] == ':' && installDir[2] == '\\' && system.createDirectoryChain(fieldText);
}

}  // namespace

InstallCheckSystem FileSystemInstallChecks() {
    InstallCheckSystem system = {};
    system.pathExists = RealPathExists;
    system.createDirectoryChain = CreateDirectoryChain;
    system.freeMegabytes = GetFreeMegabytes;
    return system;
}

InstallCheckResult CheckQuickInstall(const char* installDir, bool agreementChecked, const InstallCheckSystem& system) {
    if (system.runningProductDeclined()) return EndProcess(0);
    if (!agreementChecked) return Refuse(system, kAgreementMissing);
    wchar_t wide[kPathCapacity];
    if (!installDir[0] || !WideFrom936(installDir, wide, kPathCapacity) || !system.createDirectoryChain(wide)) {
        return Refuse(system, kQuickDirectoryMissing);
    }
    if (system.freeMegabytes(wide) < kMinimumFreeMegabytes) return Refuse(system, kQuickSpaceMissing);
    return Proceed();
}

void StoreFieldText(InstallCommandForm form, const wchar_t* fieldText, char* installDir) {
    bool button = form == InstallCommandForm::NextButton;
    char narrow[kPathCapacity] = {};
    // An empty default character makes an unrepresentable character a zero byte, which ends
    // the text there; Enter keeps the code page's own default character instead.
    static const char kEndOfText[] = "";
    if (WideCharToMultiByte(kCodePage936, 0, fieldText, -1, narrow, kPathCapacity, button ? kEndOfText : nullptr,
                            nullptr) == 0) {
        // A text that does not fit is not stored cut: the empty directory is then refused.
        memset(narrow, 0, sizeof narrow);
    }
    narrow[kPathCapacity - 1] = '\0';

    size_t length = strlen(narrow);
    if (length > 0 && narrow[length - 1] == '\\') {
        // A backslash after a byte of 0x80 or above is taken as the second byte of a
        // double-byte character and kept. The Enter form keeps a bare drive root ("C:\").
        bool secondByte = length >= 2 && static_cast<unsigned char>(narrow[length - 2]) >= 0x80;
        bool longEnough = button || length >= 5;
        if (!secondByte && longEnough) narrow[length - 1] = '\0';
    }
    memcpy(installDir, narrow, kPathCapacity);
}

InstallCheckResult CheckCustomInstall(InstallCommandForm form, const wchar_t* fieldText,
                                      const CustomPageChoices& choices, InstallManifest& manifest,
                                      const InstallCheckSystem& system) {
    bool button = form == InstallCommandForm::NextButton;
    if (system.runningProductDeclined()) return EndProcess(button ? 0 : 1);

    StoreFieldText(form, fieldText, manifest.InstallDir);
    const char* installDir = manifest.InstallDir;

    if (system.pathExists(fieldText) && system.showMessage(GetActiveWindow(), kFolderExists, kYesNoMode) == kAnswerNo) {
        return {InstallVerdict::StayOnPage, 0};
    }
    if (button) {
        if (HasIllegalPathCharacter(installDir)) return Refuse(system, kIllegalCharacterButton);
        if (!LocationUsable(installDir, fieldText, system) || !installDir[0]) return Refuse(system, kDirectoryMissing);
    } else {
        if (!LocationUsable(installDir, fieldText, system)) return Refuse(system, kDirectoryMissing);
        if (HasIllegalPathCharacter(installDir)) return Refuse(system, kIllegalCharacterEnter);
    }
    if (system.freeMegabytes(fieldText) < kMinimumFreeMegabytes) {
        return Refuse(system, button ? kSpaceMissingButton : kSpaceMissingEnter);
    }

    manifest.createShortcuts = choices.shortcutsChecked ? 1 : 0;
    manifest.autorun = choices.autostartChecked ? 1 : 0;
    if (button) {
        for (int i = 0; i < kOfferCapacity && manifest.offers.offerSelected[i] != 0; ++i) {
            manifest.offers.offerSelected[i] = choices.offerChecked[i] ? 1 : 0;
        }
    }
    return Proceed();
}

}  // namespace kestro
