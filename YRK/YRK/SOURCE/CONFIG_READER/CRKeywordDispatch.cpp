// Hands each accepted keyword line to the handler of its area.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"

namespace {

CRKeywordHandler_t* const kHandler[CR_NR_OF_KEYWORDS] = {
    CRHandleMission,                  // Mission
    CRHandleCommandLine,              // Command_line
    CRHandleDataPath,                 // Data_path
    CRHandleResource,                 // Resource
    CRHandleSetting,                  // Setting
    CRHandleOutputFiles,              // Output_files
    CRHandleOutputFormat,             // Output_format
    CRHandleOutputAlignment,          // Output_alignment
    CRHandleNameDef,                  // Command_name_def
    CRHandleCommandDefaultDuration,   // Command_default_duration
    CRHandleExpandCmdGroupRepeaters,  // Expand_cmd_group_repeaters
    CRHandleNameDef,                  // Sequence_name_def
    CRHandleOBCPNameDef,              // OBCP_name_def
    CRHandleTelemetryCheck,           // Telemetry_check
    CRHandleRelatedEvents,            // Related_events
    CRHandleEventLabel,               // Pointing_event
    CRHandleEventLabel,               // Resolve_to_event
    CRHandleDerivedEvent,             // Derived_event
    CRHandleOutputEvents,             // Output_events
    CRHandleExcludeActions,           // Exclude_actions
    CRHandlePlanningPeriods,          // Planning_periods
    CRHandleOrbitNumbering,           // Orbit_numbering
    CRHandleOrbitNumberEvent,         // Orbit_number_event
    CRHandleFileTemplate,             // File_template
    CRHandleGenerateFormat,           // Generate_format
    CRHandleFileTemplate,             // Reference_file
    CRHandleGenerateProfile,          // Generate_profile
    CRHandlePTRResolve,               // PTR_resolve
    CRHandlePTRMTLCommands,           // PTR_MTL_commands
    CRHandleDoNotExpandExps,          // Do_not_expand_exps
    CRHandlePTRSourceDestination,     // PTR_source_destination
    CRHandlePORWriteSourceFiles,      // POR_write_source_files
    CRHandleEventLabel,               // Latency_EoP_event
    CRHandleLatencyMethod,            // Latency_method
    CRHandleEventLabel,               // SoP_event
    CRHandleEventLabel,               // EoP_event
    CRHandleXMLWriterConfig,          // XML_writer_config
    CRHandleValidityList,             // POR_valid_author
    CRHandleValidityList,             // POR_valid_source
    CRHandleValidityList,             // POR_valid_uniqueID
    CRHandleValidityList,             // POR_valid_destination
    CRHandlePORValidProfile,          // POR_valid_profile
    CRHandlePORWriteProfile,          // POR_write_profile
    CRHandleWriteDefaultParams,       // POR_write_action_default_params
    CRHandleWriteDefaultParams,       // ITL_write_action_default_params
    CRHandleValidityList,             // PDOR_valid_author
    CRHandleValidityList,             // PDOR_valid_source
    CRHandleValidityList,             // PDOR_valid_uniqueID
    CRHandleValidityList,             // PDOR_valid_destination
    CRHandleValidityList,             // IOR_valid_source
    CRHandlePORXMLConfigParam,        // PORXML_config_param
    CRHandleXMLEVFWriterConfig,       // XML_EVF_writer_config
    CRHandleXMLProfileConfig,         // XML_profile_config
    CRHandleInertialiseEvent,         // PTR_inertialise_event
    CRHandlePowerAlgorithm,           // Power_algorithm
    CRHandlePowerModel,               // Power_model
    CRHandleResourcesReport,          // Resources_report
};

}  // namespace

void CRProcessKeywordItems(int keyword, int nrOfItems, CRSyntaxItem_t** items) {
  if (keyword < 0 || keyword >= CR_NR_OF_KEYWORDS) return;
  kHandler[keyword](keyword, nrOfItems, items);
}
