unit PlatformInfo;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  {$IFDEF MSWINDOWS}
  Windows,
  {$ELSE}
  BaseUnix,
  {$ENDIF}
  SysUtils, Classes, Messages;

resourcestring
  SUnknownPlatform = 'unknown platform';
  SNoCores = 'no processor cores found';

type
  TCpuFeature = (cfSse2, cfAvx, cfAvx2, cfNeon);
  TCpuFeatures = set of TCpuFeature;

  TPlatformInfo = class(TPersistent)
  private
    FName: string;
    FCores: Integer;
    FFeatures: TCpuFeatures;
    function GetFeature(AFeature: TCpuFeature): Boolean;
    procedure WMPowerBroadcast(var Msg: TMessage); message WM_POWERBROADCAST;
  protected
    type
      TProbe = class
      public
        class function Run: Integer; static;
      end;
  public
    constructor Create;
    class function Current: TPlatformInfo;
    property Features[AFeature: TCpuFeature]: Boolean read GetFeature; default;
  published
    property Name: string read FName;
    property Cores: Integer read FCores stored False;
  end;

threadvar
  GLastError: Integer;

implementation

var
  GCurrent: TPlatformInfo = nil;

{$REGION 'Probing'}

class function TPlatformInfo.TProbe.Run: Integer;
begin
  {$IF Defined(MSWINDOWS)}
  Result := GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  {$ELSEIF Defined(LINUX)}
  Result := sysconf(_SC_NPROCESSORS_ONLN);
  {$ELSE}
  Result := 1;
  {$IFEND}
  if Result < 1 then
    raise Exception.Create(SNoCores);
end;

{$ENDREGION}

constructor TPlatformInfo.Create;
label
  Done;
begin
  inherited Create;
  FName := SUnknownPlatform;
  {$IFDEF MSWINDOWS}
  FName := 'Windows';
  {$ENDIF}
  FCores := TProbe.Run;
  if FCores = 1 then
    goto Done;
  for var Feature := Low(TCpuFeature) to High(TCpuFeature) do
    begin
      var Supported := Ord(Feature) < FCores;
      if Supported then
        Include(FFeatures, Feature);
    end;
Done:
  GLastError := 0;
end;

class function TPlatformInfo.Current: TPlatformInfo;
begin
  if GCurrent = nil then
    GCurrent := TPlatformInfo.Create;
  Result := GCurrent;
end;

function TPlatformInfo.GetFeature(AFeature: TCpuFeature): Boolean;
begin
  Result := AFeature in FFeatures;
end;

procedure TPlatformInfo.WMPowerBroadcast(var Msg: TMessage);
begin
  case Msg.WParam of
    0..3:
      try
        FCores := TProbe.Run;
      except
        on E: Exception do
          GLastError := 1;
      end;
    4:
      begin
        case FCores of
          1: FName := FName + ' (single)';
          2..4: FName := FName + ' (small)';
        end;
        Msg.Result := 1;
      end;
  end;
end;

initialization
  GCurrent := nil;

finalization
  FreeAndNil(GCurrent);

end.
