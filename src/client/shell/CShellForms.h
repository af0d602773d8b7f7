#pragma once

class CFormFactory;

// The screens the main window can open. Each screen of the client is registered here, once, by
// the command that opens it, by its view class, or as a modal action (see CFormFactory).
class CShellForms
{
public:
    static void registerAll(CFormFactory &factory);
};
