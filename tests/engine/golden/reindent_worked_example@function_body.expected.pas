unit Counters;
interface
uses
  SysUtils;
type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Add(AValue: Integer);
  end;
implementation
procedure TCounter.Add(AValue: Integer);
  var
    Step: Integer;
  begin
    if AValue > 0 then
      FCount := FCount + AValue
    else
      FCount := 0;
    case AValue of
      1:
        Step := 1;
      2: Step := 2;
      else
        Step := 0;
    end;
  end;
end.
