// The operating environment: the one-line system description, the start-up
// system check with its refusals, and the processor, display and
// coprocessor facts the other modules ask for.
#pragma once
#include <cstdint>
#include <string>

// Composed once by SystemCheck; empty before it.
extern std::string OsDescription;

// Composes the system description ("unidentified" when nothing is known).
std::string DetectOs();

// Start sequence, step 3: composes OsDescription, writes "System = ..." and
// may end the program (unidentified system not confirmed, DOS before 3.3).
void SystemCheck();
// The check itself for a given description (SystemCheck passes DetectOs()).
void CheckSystem(const std::string& description);
// Start sequence, step 5: the full-screen advice under OS/2 or Windows.
void SystemAdvice();

uint8_t CpuType();                 // processor class code, 7 and up for a 386 or later
std::string CpuName(uint8_t code);  // "8086/8088" ... "386 or better", "unknown"
bool IsVga();
bool HasCoprocessor();
void SetHostFocus();  // gives the program's window the input focus where a host needs it

// The description text a host system line gives, made safe for the
// substring tests the program makes on it: none of "Windows", "OS/2" or the
// "DOS 1." to "DOS 3.2" forms survive, only printable ASCII is kept, and the
// result is never empty or "unidentified".
std::string SafeSystemText(const std::string& host_text);
