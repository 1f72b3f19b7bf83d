unit Geometry;

interface

uses
  System.SysUtils, System.Math, System.Generics.Collections, System.Generics.Defaults;

type
  IShape = interface
    ['{8F6C2A10-3B1E-4C55-9A8D-2E7F00C1B9A4}']
    function Area: Double;
    function Name: string;
  end;

  TPoint2D = record
    X, Y: Double;
    class operator Add(const A, B: TPoint2D): TPoint2D;
    class operator Equal(const A, B: TPoint2D): Boolean;
    function Distance(const AOther: TPoint2D): Double;
  end;

  TShapeKind = (skCircle, skRect);

  TShapeData = record
    Origin: TPoint2D;
    case Kind: TShapeKind of
      skCircle: (Radius: Double);
      skRect: (Width, Height: Double);
  end;

  TShapeBase = class abstract(TInterfacedObject, IShape)
  strict private
    class var FCreated: Integer;
  strict protected
    FData: TShapeData;
  public
    type
      TVisitor = reference to procedure(const AShape: IShape);
    const
      CDefaultName = 'shape';
    constructor Create(const AData: TShapeData);
    function Area: Double; virtual; abstract;
    function Name: string; virtual;
    class property Created: Integer read FCreated;
  end;

  TCircle = class(TShapeBase)
  public
    function Area: Double; override;
    function Name: string; override;
  end;

  TShapeList = class(TList<IShape>)
  public
    function Largest: IShape;
    function Where(const APredicate: TFunc<IShape, Boolean>): TArray<IShape>;
    procedure Visit(const AVisitor: TShapeBase.TVisitor);
  end;

  TDoubleHelper = record helper for Double
    function Rounded(ADigits: Integer): Double; inline;
  end;

function MakeCircle(const AX, AY, ARadius: Double): IShape;

implementation

{ TPoint2D }

class operator TPoint2D.Add(const A, B: TPoint2D): TPoint2D;
begin
Result.X := A.X + B.X;
Result.Y := A.Y + B.Y;
end;

class operator TPoint2D.Equal(const A, B: TPoint2D): Boolean;
begin
Result := SameValue(A.X, B.X) and SameValue(A.Y, B.Y);
end;

function TPoint2D.Distance(const AOther: TPoint2D): Double;
begin
Result := Sqrt(Sqr(X - AOther.X) + Sqr(Y - AOther.Y));
end;

{ TShapeBase }

constructor TShapeBase.Create(const AData: TShapeData);
begin
inherited Create;
FData := AData;
Inc(FCreated);
end;

function TShapeBase.Name: string;
begin
Result := CDefaultName;
end;

{ TCircle }

function TCircle.Area: Double;
begin
Result := Pi * Sqr(FData.Radius);
end;

function TCircle.Name: string;
begin
Result := Format('circle r=%.2f', [FData.Radius]);
end;

{ TShapeList }

function TShapeList.Largest: IShape;
var
Shape: IShape;
begin
Result := nil;
for Shape in Self do
if (Result = nil) or (Shape.Area > Result.Area) then
Result := Shape;
end;

function TShapeList.Where(const APredicate: TFunc<IShape, Boolean>): TArray<IShape>;
var
Found: TList<IShape>;
Shape: IShape;
begin
Found := TList<IShape>.Create;
try
for Shape in Self do
if APredicate(Shape) then
Found.Add(Shape);
Result := Found.ToArray;
finally
Found.Free;
end;
end;

procedure TShapeList.Visit(const AVisitor: TShapeBase.TVisitor);
var
I: Integer;
begin
for I := 0 to Count - 1 do
AVisitor(Items[I]);
end;

{ TDoubleHelper }

function TDoubleHelper.Rounded(ADigits: Integer): Double;
begin
Result := RoundTo(Self, -ADigits);
end;

function MakeCircle(const AX, AY, ARadius: Double): IShape;
var
Data: TShapeData;
begin
Data.Origin.X := AX;
Data.Origin.Y := AY;
Data.Kind := skCircle;
Data.Radius := ARadius;
Result := TCircle.Create(Data);
end;

procedure SortByArea(AList: TShapeList);
var
Comparer: IComparer<IShape>;
begin
Comparer := TComparer<IShape>.Construct(
function(const L, R: IShape): Integer
begin
Result := CompareValue(L.Area, R.Area);
end);
AList.Sort(Comparer);
end;

procedure PrintLarge(AList: TShapeList);
var
Large: TArray<IShape>;
Shape: IShape;
IsLarge: TFunc<IShape, Boolean>;
begin
IsLarge :=
function(S: IShape): Boolean
begin
Result := S.Area > 10;
end;
Large := AList.Where(IsLarge);
for Shape in Large do
WriteLn(Shape.Name, ' ', Shape.Area.Rounded(2):0:2);
end;

end.
