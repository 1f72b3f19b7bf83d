unit DirectivesRegionNesting;

interface

uses
  Classes,
  {$IFDEF FPC}
    Interfaces,
  {$ENDIF FPC}
  SysUtils;

{$IFDEF FPC}
  {$PACKRECORDS C}
  {$IFNDEF NO_SMART_LINK}
    {$SMARTLINK ON}
  {$ENDIF}
{$ENDIF}

  const
    Limit = 10;

type
  TFirst = Integer;
  {$IFDEF FPC}
    TSecond = Int64;
  {$ENDIF}
  TThird = Byte;

implementation

procedure TestOne(a, b: Integer);
begin
end;

procedure Run(curl, x: Pointer);
begin
  if Assigned(curl) then
  begin
    if Assigned(x) then
    begin
TestOne({$ifdef A}
          1, 2
          {$else}
          3, 4
          {$endif});
if {$ifndef S}
          (curl = nil) or
          {$endif S}
          not Assigned(x) then
          Exit;
    end;
  end;
end;

end.
