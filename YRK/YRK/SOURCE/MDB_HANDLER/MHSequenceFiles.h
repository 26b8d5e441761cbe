#pragma once

// The MDB handler's writers of sequence definitions from the experiment
// descriptions: the definitions of sequence parameters that only feed MTL
// command parameters, and the command and parameter files of sequences.
// Problems go to the MDB handler's error buffer, published at the end.

void MHSeqParSetNewLineDOS(int dos);
// Any argument may be null: the current directory, "generated.edf", every
// experiment.
void MHWriteSeqPars(const char* directory, const char* fileName, const char* experiment);

void MHSequenceSetNewLineDOS(int dos);
// Mode 0 every sequence, 1 those of the experiment `name`, 2 the sequences
// labelled `name`. A null directory is the current one.
void MHWriteSequences(const char* directory, int mode, const char* name);
