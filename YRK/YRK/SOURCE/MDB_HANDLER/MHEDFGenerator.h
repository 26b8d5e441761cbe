#pragma once

// EDF sections written from the mission database: the definitions of the
// sequence parameters and the sequences, of the command parameters and the
// commands, for the experiments that own them by the configuration's naming.
// What is left out is logged with its reason in the discarded log; sequences
// and commands that sequences use but no experiment owns go to the platform
// logs "platform_seqs.log" and "platform_cmds.log".

void MHEDFGenSetNewLineDOS(int dos);
// Null names: the current directory, "generated.edf", and the discarded log
// named after what is generated; a null experiment generates for all.
void MHGenerateEDF(const char* mdbDirectory, const char* outputDirectory, const char* fileName,
                   const char* discardedName, int generateSequences, int generateCommands, const char* experiment,
                   const char* commandLine);
