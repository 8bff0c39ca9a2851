#pragma once
namespace kestro {

// Removes a folder and everything below it; what cannot be deleted stays, with its folders.
// Never follows a junction or symbolic link: a link is removed as a link, and what it
// points to stays untouched.
void DeleteFolderTree(const wchar_t* folder);

// True when one of the folders of path below root (a prefix of path) is a junction or
// symbolic link: deleting through it would reach outside root. The last part is not examined.
bool CrossesLink(const wchar_t* root, const wchar_t* path);

}  // namespace kestro
