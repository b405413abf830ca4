// The four entries that an installer looks for when it registers a DLL
// (regsvr32, a setup program's self-registration step). The library keeps no
// class factory and writes nothing to the registry: registering and
// unregistering succeed and change nothing, the DLL may always be unloaded,
// and a request for a class object finds none. Windows declares all four
// STDAPI, that is __stdcall with an HRESULT; the .def exports them under
// their plain names. They call nothing of Windows, so the DLL imports no more
// for them.
#include <windows.h>

extern "C" {

STDAPI DllRegisterServer() { return S_OK; }

STDAPI DllUnregisterServer() { return S_OK; }

STDAPI DllCanUnloadNow() { return S_OK; }

// No class is served: the interface pointer, where there is one, is nulled
// as COM asks of a failed request.
STDAPI DllGetClassObject(REFCLSID, REFIID, LPVOID *object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // extern "C"
