/*
 * Copies one legacy profile row into the current profile and then settles the output file name.
 * The two Write overloads copy only values the row gives, so each field the row leaves out keeps
 * its earlier value. After the row's fields, fixed values are set by the row's kind.
 * WriteLegacyProfile resets the profile's video flag first and, when a row is given, derives the
 * output name from the added file. With or without a row, it then passes that name through
 * OutputFileName.
 */
#include "app/settingsform/LegacyProfileWriter.h"

namespace {

// A null AValue leaves the field as it was.
void Write(std::string& AField, const char* AValue) {
    if (AValue) AField = AValue;
}

// An empty optional leaves the field as it was.
void Write(int& AField, const std::optional<int>& AValue) {
    if (AValue) AField = *AValue;
}

// The folder text and the name with one separator between them, whatever
// the folder ends in.
std::string InFolder(const std::string& AFolder, const std::string& AName) {
    // Plain concatenation, e.g. "/out" and "a.mp4" give "/out/a.mp4".
    return AFolder + "/" + AName;
}

} // namespace

void WriteLegacyProfileFields(TCurrentProfile& AProfile, const TLegacyProfileParameters& ARow) {
    TCurrentProfile& p = AProfile;
    Write(p.Video_FileExt, ARow.FileExt);
    Write(p.Video_VideoCodec, ARow.VideoCodec);
    Write(p.Video_VideoTag, ARow.VideoTag);
    Write(p.Video_FrameRate, ARow.FrameRate);
    Write(p.Video_FrameAspectRatio, ARow.FrameAspectRatio);
    Write(p.Video_FrameSize, ARow.FrameSize);
    Write(p.Video_VideoBitrate, ARow.VideoBitrate);
    Write(p.Video_AudioCodec, ARow.AudioCodec);
    Write(p.Video_AudioChannels, ARow.AudioChannels);
    Write(p.Video_AudioSampleRate, ARow.AudioSampleRate);
    Write(p.Video_AudioBitrate, ARow.AudioBitrate);
    Write(p.Video_NormType, ARow.NormType);
    Write(p.Video_TargetType, ARow.TargetType);

    // The fields every row of a kind sets the same way.
    switch (ARow.Kind) {
    case TLegacyRowKind::Video:
        p.Video_VideoFilters.clear();
        p.Video_AudioVolume = "256";
        p.Video_CopyTimestamp.clear();
        p.Video_FileFormat.clear();
        break;
    case TLegacyRowKind::AudioOnly:
        p.Video_DisableVideo = true;
        p.Video_AudioVolume = "256";
        p.Video_CopyTimestamp.clear();
        p.Video_FileFormat.clear();
        break;
    case TLegacyRowKind::Disc:
        p.Video_AudioVolume = "256";
        p.Video_FileFormat.clear();
        break;
    case TLegacyRowKind::RealVideo:
        p.Video_CopyTimestamp.clear();
        p.Video_FileFormat.clear();
        break;
    }
}

void WriteLegacyProfile(TLegacyMainFields& AMain, int ASwitchValue, const TLegacyProfileParameters* ARow,
                        const TLegacyOutputRequest& AOutput) {
    TCurrentProfile& p = AMain.Profile;
    AMain.All_Trant_Number = ASwitchValue;
    // This must come before WriteLegacyProfileFields, so that only an AudioOnly row turns video
    // off and every other call leaves it on.
    p.Video_DisableVideo = false;

    if (ARow) {
        // The stem of the added file's name plus the row's Ext, placed in the output folder.
        p.Video_OutPutFileName =
            InFolder(AOutput.OutputFolder, FileStem(FileNameOfPath(p.Video_AddFileName)) + ARow->Ext);
        WriteLegacyProfileFields(p, *ARow);
    }

    const std::string name = FileNameOfPath(p.Video_OutPutFileName);
    TOutputNameRequest request;
    request.Stem = FileStem(name);
    // The extension is whatever follows the stem's length in the name.
    request.Extension = name.substr(request.Stem.size());
    // The folder text as it stands, one separator added whatever it ends in.
    request.OutputFolder = InFolder(AOutput.OutputFolder, "");
    request.Rename = AOutput.Rename;
    // AOutput.OnDisk is used when set, and DiskEntry otherwise.
    p.Video_OutPutFileName = OutputFileName(request, AOutput.OnDisk ? AOutput.OnDisk : DiskEntry, {});
}
